#pragma once

#include "engine/core/Clock.h"
#include "engine/scene/Scene.h"
#include "services/AnalyticsBridge.h"
#include "services/Utils.h"
#include "tests/support/AudioRecorder.h"
#include "tests/support/PackSheetsTest.h"
#include "ui/ToastAlert.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tolvane::test {

// Keeps every analytics event sent while it is installed.
class UiAnalytics : public AnalyticsBridge {
public:
    void sendFlurry(const std::string& event, std::map<std::string, std::string> params) override {
        events.emplace_back(event, std::move(params));
    }
    void closeFlurry() override {}
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : events) {
            out.push_back(e.first);
        }
        return out;
    }
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> events;
};

// A plain running scene to put popups on, with the sheets, recorded audio and analytics.
class UiTestBase : public PackSheetsTest {
protected:
    void SetUp() override {
        PackSheetsTest::SetUp();
        Utils::purgeUtils();
        audio_ = std::make_unique<AudioRecorder>();
        Utils::setAnalyticsBridge(&analytics_);
        scene_ = engine::Scene::create();
        runScene(scene_);
    }
    void TearDown() override {
        ToastAlert::finalize();
        Utils::setAnalyticsBridge(nullptr);
        audio_.reset();
        Utils::purgeUtils();
        PackSheetsTest::TearDown();
    }
    // Lets the click guard pass again.
    static void pastClickGuard() { engine::Clock::advance(0.2); }
    size_t played(const std::string& file) const {
        return audio_->count(engine::RecordingAudioBackend::Op::PlayEffect, file);
    }
    engine::Size window() const { return director()->getVisibleSize(); }

    engine::Scene* scene_ = nullptr;
    UiAnalytics analytics_;
    std::unique_ptr<AudioRecorder> audio_;
};

} // namespace tolvane::test
