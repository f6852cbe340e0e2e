#pragma once

#include "engine/scene/Scene.h"
#include "engine/system/UserDefault.h"
#include "platform/WrapperX.h"
#include "services/AnalyticsBridge.h"
#include "services/LocalizedString.h"
#include "services/Utils.h"
#include "tests/support/AudioRecorder.h"
#include "tests/support/JavaCallRecorder.h"
#include "tests/support/PackSheetsTest.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tolvane::test {

// Keeps every analytics event sent while it is installed.
class ScreenAnalytics : public AnalyticsBridge {
public:
    void sendFlurry(const std::string& event, std::map<std::string, std::string> params) override {
        events.emplace_back(event, std::move(params));
    }
    void closeFlurry() override {}

    size_t count(const std::string& event) const {
        size_t n = 0;
        for (const auto& e : events) {
            n += e.first == event ? 1 : 0;
        }
        return n;
    }
    const std::map<std::string, std::string>* last(const std::string& event) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (it->first == event) {
                return &it->second;
            }
        }
        return nullptr;
    }

    std::vector<std::pair<std::string, std::map<std::string, std::string>>> events;
};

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

    ScreenAnalytics analytics;
    std::unique_ptr<JavaCallRecorder> java;
    std::unique_ptr<AudioRecorder> audio;
    engine::Scene* opener = nullptr;

private:
    AnalyticsBridge* previousAnalytics_ = nullptr;
};

} // namespace tolvane::test
