// The desktop program: the game's application object, with the desktop stand-in for the Java
// activity. It starts at the logo, or straight in a level (--level N), or the engine demo (--demo).
#include "app/AppDelegate.h"
#include "app/AppEntry.h"
#include "app/DemoScene.h"
#include "app/DesktopPlatform.h"
#include "engine/system/Director.h"
#include "engine/system/RuntimeOptions.h"
#include "engine/system/Scheduler.h"
#include "game/DirectLevel.h"
#include "screens/SceneFlow.h"
#include "services/PromoServer.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// A headless run without --frames lasts this long (three seconds at 60 fps).
constexpr uint64_t kHeadlessFrames = 180;

bool hasExtra(const engine::RuntimeOptions& options, const std::string& flag) {
    return std::find(options.extra.begin(), options.extra.end(), flag) != options.extra.end();
}

// "--promo-host HOST" or "--promo-host=HOST": the cross-promotion server for this run.
void takePromoHost(const engine::RuntimeOptions& options) {
    const std::string flag = "--promo-host";
    const auto& extra = options.extra;
    for (size_t i = 0; i < extra.size(); ++i) {
        if (extra[i] == flag && i + 1 < extra.size()) {
            PromoServer::setHost(extra[i + 1]);
        } else if (extra[i].rfind(flag + "=", 0) == 0) {
            PromoServer::setHost(extra[i].substr(flag.size() + 1));
        }
    }
}

// The scenes are gone once the run ends, so the summary is taken every frame: the level being
// played, else the screen shown.
std::string& lastSummary() {
    static std::string line;
    return line;
}

void followRunForSummary() {
    static const int target = 0;
    engine::Director::getInstance()->getScheduler()->schedule(
        [](float) {
            if (std::string line = runningLevelSummary(); !line.empty()) {
                lastSummary() = std::move(line);
            } else if (std::string screen = SceneFlow::runningScreenName(); !screen.empty()) {
                lastSummary() = "tolvane: " + screen + " after " +
                                std::to_string(engine::Director::getInstance()->getTotalFrames()) +
                                " frames";
            }
        },
        &target, 0.0f, false, "run-summary");
}

} // namespace

int main(int argc, char** argv) {
    auto options = engine::RuntimeOptions::parse(argc, argv);
    options.adoptReplayHeader();
    if (options.headless && !options.frames) {
        options.frames = kHeadlessFrames;
    }
    const bool demo = hasExtra(options, "--demo");
    takePromoHost(options);
    installDesktopPlatform(options);
    if (demo) {
        AppDelegate::setFirstSceneFactory([] { return DemoScene::create(); });
    } else if (options.level) {
        const int level = *options.level;
        AppDelegate::setFirstSceneFactory([level] { return createDirectLevelScene(level); });
    }
    if (options.headless && !demo) {
        followRunForSummary();
    }
    const int status = appEntryPoint()->run(options);
    if (options.headless) {
        const std::string summary = demo ? DemoScene::summary() : lastSummary();
        std::printf("%s\n",
                    summary.empty() ? "tolvane: no level or screen was running" : summary.c_str());
    }
    appShutdown();
    shutdownDesktopPlatform();
    return status;
}
