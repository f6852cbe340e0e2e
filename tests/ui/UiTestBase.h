/*
 * Gives popup tests an empty running scene and records the sounds and analytics events that the
 * code under test produces. SetUp purges the shared Utils first, so no click time survives from an
 * earlier test, and then connects the recorders. TearDown disconnects them in turn before the base
 * fixture goes.
 */
#pragma once

#include "engine/core/Clock.h"
#include "engine/scene/Scene.h"
#include "services/Utils.h"
#include "tests/support/AudioRecorder.h"
#include "tests/support/PackSheetsTest.h"
#include "tests/support/RecordingAnalytics.h"
#include "ui/ToastAlert.h"

#include <memory>

namespace tolvane::test {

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
    // The toast is finalized first, while its scene still exists, and the analytics bridge is
    // cleared because it points at a member of this fixture.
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
    RecordingAnalytics analytics_;
    std::unique_ptr<AudioRecorder> audio_;
};

} // namespace tolvane::test
