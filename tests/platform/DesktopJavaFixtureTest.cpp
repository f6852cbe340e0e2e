/*
 * Checks the shared fixture itself: calls are recorded in java() and still carried out by the
 * desktop activity, and callbacks can come from the simulated network or from the test.
 */
#include "platform/WrapperXDelegate.h"
#include "tests/support/DesktopJavaTest.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using tolvane::test::DesktopJavaTest;

class Counting : public WrapperXDelegate {
public:
    int loaded = 0;
    // Adds the value and not 1, so a report of 0 leaves the sum unchanged.
    void interstitialMsg(int v) override { loaded += v; }
};

TEST_F(DesktopJavaTest, CallsAreRecordedAndStillReachTheDesktopActivity) {
    Utils::sendFlurry("LevelStart", {{"curlev", "1"}});
    WrapperX::sharedWrapperX()->openUrl("https://example.org/policy");
    ASSERT_EQ(java().methods(), (std::vector<std::string>{"sendFlurryMap", "openUrl"}));
    EXPECT_EQ(java().last("openUrl")->signature, "(Ljava/lang/String;)V");
    EXPECT_EQ(openedUrls, std::vector<std::string>{"https://example.org/policy"});
    EXPECT_TRUE(std::filesystem::exists(writablePath() + "/analytics.jsonl"));
}

TEST_F(DesktopJavaTest, TheSimulatedNetworkAndTheTestBothReachTheDelegate) {
    Counting delegate;
    WrapperX::sharedWrapperX()->delegate = &delegate;
    WrapperX::sharedWrapperX()->requestInterstitial();
    step();
    EXPECT_EQ(delegate.loaded, 1);
    // Sent by the test on top of the network's own report, taking the sum from 1 to 2.
    javaCalls("interstitialMsg", 1);
    EXPECT_EQ(delegate.loaded, 2);
}

} // namespace
