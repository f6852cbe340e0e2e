#pragma once

#include "platform/WrapperX.h"
#include "platform/desktop/DesktopActivity.h"
#include "services/LocalizedString.h"
#include "services/Utils.h"
#include "tests/support/HeadlessTest.h"
#include "tests/support/JavaCallRecorder.h"
#include "tests/support/JavaNatives.h"

#include <memory>
#include <string>
#include <vector>

namespace tolvane::test {

// A headless test with the game's Java side in place: the desktop activity (links are recorded
// instead of opened) behind a recorder of every Java call, the bridge created, and fresh shared
// services. Link tolvane_platform and tolvane_services.
class DesktopJavaTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Utils::purgeUtils();
        ClearLocalizedCache();
        activity_ = std::make_unique<DesktopActivity>();
        activity_->urls().setLauncher([this](const std::vector<std::string>& argv) {
            openedUrls.push_back(argv.back());
            return true;
        });
        activity_->install();
        java_ = std::make_unique<JavaCallRecorder>(); // records, then passes on to the activity
        WrapperX::sharedWrapperX();
    }
    void TearDown() override {
        WrapperX::purgeWrapperX();
        java_.reset();
        activity_.reset();
        ClearLocalizedCache();
        Utils::purgeUtils();
        HeadlessTest::TearDown();
    }

    JavaCallRecorder& java() { return *java_; }
    DesktopActivity& activity() { return *activity_; }
    // Plays the activity calling an exported entry point ("interstitialMsg", 1).
    static void javaCalls(std::string_view native, int value = 0) {
        javaCallsNative(native, value);
    }

    std::vector<std::string> openedUrls;

private:
    std::unique_ptr<DesktopActivity> activity_;
    std::unique_ptr<JavaCallRecorder> java_;
};

} // namespace tolvane::test
