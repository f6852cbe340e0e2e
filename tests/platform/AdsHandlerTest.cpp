// When an advertisement may be shown, what the activity is asked for, and who is told.
#include "platform/AdsHandler.h"

#include "engine/core/Clock.h"
#include "engine/system/UserDefault.h"
#include "platform/AdsListener.h"
#include "platform/WrapperX.h"
#include "services/SavedKeys.h"
#include "tests/support/JavaCallRecorder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ServicesFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using tolvane::test::JavaCallRecorder;
using tolvane::test::LogCapture;

// Keeps each answer in the order it came, so a test can check both how often it was told and what.
class RecordingListener : public AdsListener {
public:
    void onRewardResult(bool earned) override { results.push_back(earned); }
    void onRewardLoaded(bool loaded) override { loads.push_back(loaded); }
    std::vector<bool> results;
    std::vector<bool> loads;
};

class AdsHandlerTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // The handler is shared across tests; dropping it here keeps flags and listeners of an
        // earlier test out of this one.
        AdsHandler::purgeShared();
        java_ = std::make_unique<JavaCallRecorder>();
    }
    void TearDown() override {
        AdsHandler::purgeShared();
        WrapperX::purgeWrapperX();
        java_.reset();
        ServicesFixture::TearDown();
    }
    // Fetched anew on each call, because a test may purge the handler halfway and a kept pointer
    // would then dangle.
    AdsHandler* ads() const { return AdsHandler::getShared(); }
    // Moves the engine's clock without waiting; a negative value sets it back.
    static void advance(double seconds) { engine::Clock::advance(seconds); }
    static int stored(const char* key) {
        return engine::UserDefault::getInstance()->getIntegerForKey(key, 0);
    }
    std::unique_ptr<JavaCallRecorder> java_;
};

TEST_F(AdsHandlerTest, FreshnessIsAnUnsignedDifferenceOfAtMostFiveMinutes) {
    struct Case {
        const char* name;
        int64_t stamp;
        uint64_t now;
        bool fresh;
    };
    // 1300 - 1000 is 300 and still fresh, 301 is not. A stamp one second ahead of now wraps round
    // to a huge unsigned age and is stale. The stamps 0 and -5 count as fresh at 99999, far beyond
    // 300 s, so the limit does not apply to them.
    const Case cases[] = {
        {"loaded_300_s_ago", 1000, 1300, true},   {"loaded_301_s_ago", 1000, 1301, false},
        {"loaded_this_second", 1000, 1000, true}, {"clock_set_back", 1301, 1300, false},
        {"never_stamped", 0, 99999, true},        {"negative_stamp", -5, 99999, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AdsHandler::isFresh(c.stamp, c.now), c.fresh);
    }
}

TEST_F(AdsHandlerTest, AStaleInterstitialIsReplacedAndTheNewOneShownAsSoonAsItLoads) {
    // Message 1 reports a loaded ad and saves the current time as its stamp, from which its age is
    // counted.
    ads()->interstitialMsg(1);
    EXPECT_EQ(stored(SavedKeys::SAVED_INTERSTITIAL_LAST_UPDATE),
              static_cast<int>(Utils::lowresTime()));
    advance(300.0);
    // Capture starts after the first load message, which is why only the second one is counted at
    // the end of the test.
    LogCapture log;
    EXPECT_TRUE(ads()->showInterstitial());
    EXPECT_EQ(java_->methods(), std::vector<std::string>{"showInterstitial"});
    EXPECT_EQ(log.count("aaa interstitial available"), 1u);
    EXPECT_EQ(log.count("aaa show interstitial"), 1u);

    // The same ad one second later is stale: a new one is asked for and armed to show.
    advance(1.0);
    java_->clear();
    EXPECT_FALSE(ads()->showInterstitial());
    EXPECT_TRUE(ads()->showWhenLoaded);
    EXPECT_EQ(java_->methods(), std::vector<std::string>{"requestInterstitial"});
    // The one call to show logs the expiry twice, and 301 is the ad's age: 300 s and the one
    // second more.
    EXPECT_EQ(log.count("aaa interstitial not available expired 301"), 2u);
    EXPECT_EQ(log.count("aaa show interstitial not available"), 1u);
    EXPECT_EQ(log.count("aaa cache interstitial"), 1u);

    java_->clear();
    // The ad armed by the failed show goes out from within the load message itself, and the flag
    // drops so that a later load does not show unasked.
    ads()->interstitialMsg(1);
    EXPECT_EQ(java_->methods(), std::vector<std::string>{"showInterstitial"});
    EXPECT_FALSE(ads()->showWhenLoaded);
    EXPECT_EQ(log.count("aaa interstitial message 1"), 1u);
}

TEST_F(AdsHandlerTest, AFailedInterstitialLoadClearsTheFlagAndAClosedOneIsReplacedAtOnce) {
    ads()->interstitialMsg(1);
    // Message 3 is the failed load: the flag set by the message before it is taken back.
    ads()->interstitialMsg(3);
    EXPECT_FALSE(ads()->interstitialLoaded);
    EXPECT_FALSE(ads()->showInterstitial());

    ads()->interstitialMsg(1);
    // The failed show above asked for an ad and armed it, so the load just before this line has
    // already shown one. Clearing drops those calls and leaves only what closing causes.
    java_->clear();
    LogCapture log;
    ads()->closeInterstitialCallBack();
    EXPECT_FALSE(ads()->interstitialLoaded);
    EXPECT_EQ(java_->methods(), std::vector<std::string>{"requestInterstitial"});
    EXPECT_EQ(WrapperX::sharedWrapperX()->delegate, ads());
    EXPECT_EQ(log.count("aaa cache interstitial closed"), 1u);
}

TEST_F(AdsHandlerTest, ARewardedVideoIsOfferedForFiveMinutesAfterItLoads) {
    RecordingListener menu;
    // False means no video is ready; the call asks for one and remembers the listener, which the
    // next load message then tells.
    EXPECT_FALSE(ads()->cacheRewardedVideo(&menu));
    EXPECT_EQ(java_->methods(), std::vector<std::string>{"requestOffers"});
    ads()->rewardedVideoMsg(1);
    EXPECT_EQ(menu.loads, std::vector<bool>{true});
    advance(300.0);
    EXPECT_TRUE(ads()->isRewardedVideoAvailable());
    EXPECT_TRUE(ads()->cacheRewardedVideo(&menu)) << "already there: nothing asked";
    EXPECT_EQ(java_->count("requestOffers"), 1u);
    // The age is now 301 s. Availability ends by time alone, with no message from the activity.
    advance(1.0);
    EXPECT_FALSE(ads()->isRewardedVideoAvailable());

    // Message 0 is a failed load: the listener hears false. The flag is checked directly, since
    // the video was already unavailable by its age.
    ads()->rewardedVideoMsg(0);
    EXPECT_EQ(menu.loads, (std::vector<bool>{true, false}));
    EXPECT_FALSE(ads()->rewardedLoaded);
}

TEST_F(AdsHandlerTest, AStampLaterThanNowMakesEveryLoadedAdStale) {
    ads()->interstitialMsg(1);
    ads()->rewardedVideoMsg(1);
    // Now is 60 s before both stamps, so the unsigned age wraps to a huge number instead of
    // becoming -60.
    advance(-60.0); // the device clock was set back a minute
    EXPECT_FALSE(ads()->isInterstitialAvailable());
    EXPECT_FALSE(ads()->isRewardedVideoAvailable());
}

TEST_F(AdsHandlerTest, ShowingWithNoVideoLoadedAsksForOneAndKeepsTheListenerInBothSlots) {
    RecordingListener level;
    LogCapture log;
    EXPECT_FALSE(ads()->showRewardedVideo(&level));
    EXPECT_EQ(java_->methods(), std::vector<std::string>{"requestOffers"});
    // One slot is for the reward's result, the other for news of the load, so a listener that
    // asked to show also learns when the video arrives.
    EXPECT_EQ(ads()->rewardListener, &level);
    EXPECT_EQ(ads()->loadListener, &level);
    EXPECT_EQ(log.count("aaa show rewarded video not available"), 1u);
    EXPECT_EQ(log.count("aaa cache rewarded video"), 1u);
}

TEST_F(AdsHandlerTest, TheVideoCallbackTellsTheListenerByCodeThenAsksForTheNextVideo) {
    struct Case {
        const char* name;
        int code;
        std::vector<bool> told;
    };
    const Case cases[] = {
        {"earned", 1, {true}},
        {"closed_early", 0, {false}},
        {"unknown_code", 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new handler with empty slots, as the listener of the case before is
        // gone.
        AdsHandler::purgeShared();
        java_->clear();
        RecordingListener level;
        ads()->rewardedVideoMsg(1);
        ASSERT_TRUE(ads()->showRewardedVideo(&level));
        LogCapture log;
        ads()->rewardedVideoCallBack(c.code);
        EXPECT_EQ(level.results, c.told);
        EXPECT_FALSE(ads()->rewardedLoaded);
        // Whatever the code, even an unknown one, the video is used up and the next is asked for.
        EXPECT_EQ(java_->methods(), (std::vector<std::string>{"showOffers", "requestOffers"}));
        // The listener stays in the load slot, so it will hear about the next video too.
        EXPECT_EQ(ads()->loadListener, &level);
        EXPECT_EQ(
            log.count("aaa rewarded video callback " + std::to_string(c.code) + " (listener "), 1u);
    }
}

TEST_F(AdsHandlerTest, ADestroyedListenerLeavesBothSlotsAndIsNeverCalled) {
    auto level = std::make_unique<RecordingListener>();
    EXPECT_FALSE(ads()->showRewardedVideo(level.get())); // in both slots now
    // Nothing here unregisters the listener: its destruction alone must empty both slots.
    level.reset(); // the level scene was replaced while the video loaded
    EXPECT_EQ(ads()->rewardListener, nullptr);
    EXPECT_EQ(ads()->loadListener, nullptr);
    // Under the address sanitizer a call to the dead listener would stop the test here.
    ads()->rewardedVideoMsg(1);
    ads()->rewardedVideoCallBack(1);

    // A listener that is still there keeps its slots when another one goes.
    RecordingListener menu;
    ads()->showRewardedVideo(&menu);
    ads()->rewardedVideoMsg(0);
    { RecordingListener passing; }
    // The passing listener was never in a slot. A slot may be emptied only when it holds the very
    // listener that is being destroyed.
    EXPECT_EQ(ads()->rewardListener, &menu);
    EXPECT_EQ(ads()->loadListener, &menu);
}

} // namespace
