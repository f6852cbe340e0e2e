/*
 * Checks the C++ half of the Java bridge with no JVM started: a recorder takes the place of Java
 * and notes every static call the bridge attempts, while javaCallsNative enters the native
 * callbacks by name. Outgoing tests compare class, method, signature and arguments; incoming ones
 * look at what a delegate received. The bridge is one shared object, made by the first
 * sharedWrapperX and dropped by purgeWrapperX, so every test purges it at its end. Several tests
 * depend on starting with no bridge at all.
 */
#include "platform/WrapperX.h"

#include "platform/WrapperXDelegate.h"
#include "services/Utils.h"
#include "tests/support/JavaCallRecorder.h"
#include "tests/support/JavaNatives.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using tolvane::test::JavaCallRecorder;
using tolvane::test::javaCallsNative;

struct Expected {
    std::string method;
    std::string signature;
    std::vector<engine::JniArg> args;
};

class WrapperXTest : public ::testing::Test {
protected:
    // Runs while the recorder is still alive, because fixture members are destroyed after
    // TearDown. A bridge left behind would break the tests that expect analytics and callbacks to
    // be dropped before the first sharedWrapperX.
    void TearDown() override { WrapperX::purgeWrapperX(); }
    JavaCallRecorder java;
};

TEST_F(WrapperXTest, EachOperationCallsItsActivityMethodWithItsSignature) {
    WrapperX* bridge = WrapperX::sharedWrapperX();
    bridge->showInterstitial();
    bridge->requestInterstitial();
    bridge->requestOffers();
    bridge->showOffers();
    bridge->openUrl("https://example.org");
    // An empty address is still passed on, as one empty string argument, and not swallowed.
    bridge->openUrl("");
    bridge->gotoInvite();
    bridge->checkRate();
    bridge->registerForPushNotifications();
    bridge->sendFlurry("LevelStart", {{"curlev", "3"}, {"maxlev", "2"}});
    // These last two operations must not reach Java: they have no row in the list below, so twelve
    // operations give ten recorded calls.
    bridge->fyberInit();
    bridge->closeFlurry();

    // Three Java names differ from the C++ ones: gotoInvite arrives as invite,
    // registerForPushNotifications as consentGDPR and sendFlurry as sendFlurryMap.
    const std::vector<Expected> expected = {
        {"showInterstitial", "()V", {}},
        {"requestInterstitial", "()V", {}},
        {"requestOffers", "()V", {}},
        {"showOffers", "()V", {}},
        {"openUrl", "(Ljava/lang/String;)V", {std::string("https://example.org")}},
        {"openUrl", "(Ljava/lang/String;)V", {std::string()}},
        {"invite", "()V", {}},
        {"checkRate", "()V", {}},
        {"consentGDPR", "()V", {}},
        {"sendFlurryMap",
         "(Ljava/lang/String;Ljava/util/HashMap;)V",
         {std::string("LevelStart"), engine::JniStringMap{{"curlev", "3"}, {"maxlev", "2"}}}},
    };
    // Must stop the test on a mismatch, since the loop indexes java.calls by the size of the
    // expected list.
    ASSERT_EQ(java.calls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(java.calls[i].className, "com/quillmoor/FullActivity");
        EXPECT_EQ(java.calls[i].method, expected[i].method);
        EXPECT_EQ(java.calls[i].signature, expected[i].signature);
        EXPECT_EQ(java.calls[i].args, expected[i].args) << expected[i].method;
    }
}

TEST_F(WrapperXTest, AMissingJavaMethodIsASilentNoOp) {
    // The recorder still notes an attempt on a missing method, which is why both names show up in
    // methods() below.
    java.missing = {"showInterstitial", "sendFlurryMap"};
    WrapperX::sharedWrapperX()->showInterstitial();
    WrapperX::sharedWrapperX()->sendFlurry("X", {});
    // A call that does exist, made last, proves that the two misses do not block later ones.
    WrapperX::sharedWrapperX()->checkRate();
    EXPECT_EQ(java.methods(),
              (std::vector<std::string>{"showInterstitial", "sendFlurryMap", "checkRate"}));
}

TEST_F(WrapperXTest, UtilsAnalyticsGoThroughTheBridgeOnceItExists) {
    // Sending analytics does not create the bridge by itself; with none present the event is
    // dropped, not queued for later.
    Utils::sendFlurry("Early", {});
    EXPECT_TRUE(java.calls.empty());
    WrapperX::sharedWrapperX();
    std::map<std::string, std::string> params{{"maxlev", "0"}};
    Utils::sendFlurry("PlayEnter", params);
    // The recorded arguments must still hold "0", so the call may not keep a reference to the
    // caller's map.
    params["maxlev"] = "changed after the call";
    ASSERT_EQ(java.count("sendFlurryMap"), 1u);
    EXPECT_EQ(java.calls[0].args[0], engine::JniArg(std::string("PlayEnter")));
    EXPECT_EQ(java.calls[0].args[1], engine::JniArg(engine::JniStringMap{{"maxlev", "0"}}));
    Utils::closeFlurry(); // nothing reaches Java
    EXPECT_EQ(java.calls.size(), 1u);
    WrapperX::purgeWrapperX();
    Utils::sendFlurry("Late", {});
    EXPECT_EQ(java.calls.size(), 1u);
}

// Writes each callback down as its name and value, so one list shows order and content together.
// The videoMsg entry point arrives here as rewardedVideoMsg.
class Recording : public WrapperXDelegate {
public:
    std::vector<std::string> got;
    void watchedVideo(int v) override { got.push_back("watchedVideo " + std::to_string(v)); }
    void interstitialMsg(int v) override { got.push_back("interstitialMsg " + std::to_string(v)); }
    void rewardedVideoMsg(int v) override {
        got.push_back("rewardedVideoMsg " + std::to_string(v));
    }
    void rewardedVideoCallBack(int v) override {
        got.push_back("rewardedVideoCallBack " + std::to_string(v));
    }
    void closeInterstitialCallBack() override { got.push_back("closeInterstitialCallBack"); }
};

TEST_F(WrapperXTest, EntryPointsForwardValuesUnchangedToTheLatestDelegate) {
    Recording first;
    Recording second;
    WrapperX::sharedWrapperX()->delegate = &first;
    javaCallsNative("interstitialMsg", 1);
    // Replacing the delegate takes effect from the next callback on; the first one keeps only what
    // it got before.
    WrapperX::sharedWrapperX()->delegate = &second;
    javaCallsNative("watchedVideo", 7);
    javaCallsNative("videoMsg", 0);
    javaCallsNative("rewardedVideoCallBack", 2);
    javaCallsNative("closeInterstitialCallBack");
    EXPECT_EQ(first.got, std::vector<std::string>{"interstitialMsg 1"});
    EXPECT_EQ(second.got,
              (std::vector<std::string>{"watchedVideo 7", "rewardedVideoMsg 0",
                                        "rewardedVideoCallBack 2", "closeInterstitialCallBack"}));
}

TEST_F(WrapperXTest, CallbacksWithoutADelegateAreDropped) {
    // Before anything was requested there is no bridge and no delegate.
    EXPECT_TRUE(javaCallsNative("interstitialMsg", 1));
    WrapperX::sharedWrapperX();
    for (const char* name : {"watchedVideo", "interstitialMsg", "videoMsg", "rewardedVideoCallBack",
                             "closeInterstitialCallBack"}) {
        EXPECT_TRUE(javaCallsNative(name, 1));
    }
    EXPECT_EQ(WrapperX::sharedWrapperX()->delegate, nullptr);
}

TEST_F(WrapperXTest, ADestroyedDelegateIsForgottenAndAnotherOneIsKept) {
    Recording kept;
    {
        // Its destructor runs at the closing brace and has to clear the bridge's pointer, or the
        // next callback would go to a dead object.
        Recording gone;
        WrapperX::sharedWrapperX()->delegate = &gone;
    }
    EXPECT_EQ(WrapperX::sharedWrapperX()->delegate, nullptr);
    WrapperX::sharedWrapperX()->delegate = &kept;
    { Recording other; } // not the delegate: leaves it alone
    javaCallsNative("videoMsg", 1);
    EXPECT_EQ(kept.got, std::vector<std::string>{"rewardedVideoMsg 1"});
}

} // namespace
