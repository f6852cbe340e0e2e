// The desktop program. Until the game's first scene exists it runs the demo scene.
#include "app/DemoScene.h"
#include "engine/system/Application.h"
#include "engine/system/Director.h"

#include <cstdio>

namespace {

// A headless run without --frames lasts this long (three seconds at 60 fps).
constexpr uint64_t kDemoHeadlessFrames = 180;

class DemoApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        auto* director = engine::Director::getInstance();
        director->setDesignResolutionSize(960, 640, engine::ResolutionPolicy::FIXED_HEIGHT);
        director->setAnimationInterval(1.0 / 60.0);
        director->runWithScene(DemoScene::create());
        return true;
    }
    void applicationDidEnterBackground() override {
        engine::Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        engine::Director::getInstance()->startAnimation();
    }
};

} // namespace

int main(int argc, char** argv) {
    auto options = engine::RuntimeOptions::parse(argc, argv);
    if (options.headless && !options.frames) {
        options.frames = kDemoHeadlessFrames;
    }
    DemoApplication app;
    const int status = app.run(options);
    std::printf("%s\n", DemoScene::summary().c_str());
    return status;
}
