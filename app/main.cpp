// The desktop program: the game's application object, with the desktop stand-in for the Java
// activity. Until the game's first scene exists it starts with the demo scene.
#include "app/AppDelegate.h"
#include "app/AppEntry.h"
#include "app/DemoScene.h"
#include "app/DesktopPlatform.h"
#include "engine/system/RuntimeOptions.h"
#include "game/DirectLevel.h"

#include <cstdio>

namespace {

// A headless run without --frames lasts this long (three seconds at 60 fps).
constexpr uint64_t kDemoHeadlessFrames = 180;

} // namespace

int main(int argc, char** argv) {
    auto options = engine::RuntimeOptions::parse(argc, argv);
    if (options.headless && !options.frames) {
        options.frames = kDemoHeadlessFrames;
    }
    installDesktopPlatform(options);
    if (options.level) {
        const int level = *options.level;
        AppDelegate::setFirstSceneFactory([level] { return createDirectLevelScene(level); });
    }
    const int status = appEntryPoint()->run(options);
    if (!options.level) {
        std::printf("%s\n", DemoScene::summary().c_str());
    }
    appShutdown();
    shutdownDesktopPlatform();
    return status;
}
