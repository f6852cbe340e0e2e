#pragma once

#include "engine/scene/Scene.h"
#include "engine/system/UserDefault.h"
#include "platform/WrapperX.h"
#include "screens/MenuScene.h"
#include "services/AnalyticsBridge.h"
#include "services/LocalizedString.h"
#include "services/Utils.h"
#include "tests/support/AudioRecorder.h"
#include "tests/support/JavaCallRecorder.h"
#include "tests/support/PackSheetsTest.h"
#include "tests/support/RecordingAnalytics.h"

#include <memory>
#include <string>
#include <vector>

namespace tolvane::test {

// The sheets loaded, sounds and analytics recorded, a fresh Utils and text cache, and a plain
// scene running underneath, for the screens that are pushed over another.
class ScreensTestBase : public PackSheetsTest {
protected:
    void SetUp() override {
        PackSheetsTest::SetUp();
        Utils::purgeUtils();
        ClearLocalizedCache();
        audio = std::make_unique<AudioRecorder>();
        java = std::make_unique<JavaCallRecorder>();
        WrapperX::sharedWrapperX(); // before the analytics recorder: the bridge claims analytics
        previousAnalytics_ = Utils::getAnalyticsBridge();
        Utils::setAnalyticsBridge(&analytics);
        opener = engine::Scene::create();
        runScene(opener);
    }
    void TearDown() override {
        Utils::setAnalyticsBridge(previousAnalytics_);
        WrapperX::purgeWrapperX();
        java.reset();
        audio.reset();
        HeadlessTest::TearDown();
        ClearLocalizedCache();
        Utils::purgeUtils();
    }

    engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
    // Pushes the scene over the opener without a transition and runs a frame.
    void push(engine::Scene* scene) {
        director()->pushScene(scene);
        step();
    }

    // Replaces the running scene with a new menu and runs its first frame; its layer, or null.
    MenuScene* openMenuScene() {
        engine::Scene* scene = MenuScene::createScene();
        EXPECT_NE(scene, nullptr);
        if (!scene) {
            return nullptr;
        }
        director()->replaceScene(scene);
        step();
        return dynamic_cast<MenuScene*>(scene->getChildByTag(MenuScene::kTag));
    }

    // The addresses handed to the Java side's openUrl, in order.
    std::vector<std::string> urlsOpened() const {
        std::vector<std::string> urls;
        for (const auto& call : java->calls) {
            if (call.method == "openUrl" && !call.args.empty()) {
                urls.push_back(std::get<std::string>(call.args[0]));
            }
        }
        return urls;
    }

    RecordingAnalytics analytics;
    std::unique_ptr<JavaCallRecorder> java;
    std::unique_ptr<AudioRecorder> audio;
    engine::Scene* opener = nullptr;

private:
    AnalyticsBridge* previousAnalytics_ = nullptr;
};

} // namespace tolvane::test
