// The pause popup's buttons and audio switch, and the quit popup.
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/system/UserDefault.h"
#include "platform/AdsHandler.h"
#include "platform/WrapperX.h"
#include "services/SavedKeys.h"
#include "tests/support/EventCounter.h"
#include "tests/support/JavaCallRecorder.h"
#include "tests/support/TestSceneRouter.h"
#include "tests/ui/UiTestBase.h"
#include "ui/PauseAlert.h"
#include "ui/QuitAlert.h"

#include <memory>

namespace tolvane::test {
namespace {

// Drives the pause popup and the quit popup with simulated taps and direct calls, then checks what
// they leave behind: audio settings, posted unpauses, analytics events, Java calls and the running
// scene. The router installed in SetUp answers scene requests with blank scenes and records them,
// so a test can tell which scene was asked for and whether it is the one now running. Accepted
// clicks start a short guard that refuses the next one, so tests move past it before each press
// that must count. Tests that look at a popup after it may have closed hold their own reference to
// it.
class PauseQuitAlertTest : public UiTestBase {
protected:
    void SetUp() override {
        UiTestBase::SetUp();
        // Ad state is shared between tests. Purging it here and in TearDown keeps an interstitial
        // marked as loaded in one test from reaching another, such as the replay test, which
        // counts on none being loaded.
        AdsHandler::purgeShared();
        // The popup text, the level asked of the router and the analytics parameter are all
        // compared with this 4.
        Utils::sharedUtils()->currentLevel = 4;
        unpauses_ = std::make_unique<EventCounter>(PauseAlert::kUnpauseNotification);
        router_ = std::make_unique<TestSceneRouter>();
        router_->mainMenu = [this] { return madeScene(menus_); };
        router_->level = [this](int level) {
            levelsAsked_.push_back(level);
            return madeScene(levels_);
        };
        router_->help = [this] { return madeScene(helps_); };
    }
    void TearDown() override {
        // The router's callbacks capture this fixture, so the router must not outlive it.
        unpauses_.reset();
        router_.reset();
        AdsHandler::purgeShared();
        WrapperX::purgeWrapperX();
        UiTestBase::TearDown();
    }
    // The vectors keep plain pointers and own nothing; the tests use them for counting and for
    // comparing identity.
    engine::Scene* madeScene(std::vector<engine::Scene*>& into) {
        engine::Scene* scene = engine::Scene::create();
        into.push_back(scene);
        return scene;
    }
    // The scene's child list is what the caller relies on to keep the returned popup. The check is
    // not a fatal one because gtest allows those only in functions returning void.
    PauseAlert* openPause() {
        PauseAlert* alert = PauseAlert::createPauseAlert();
        EXPECT_NE(alert, nullptr);
        scene_->addChild(alert, 200);
        stepSeconds(0.3);
        pastClickGuard();
        return alert;
    }
    void press(engine::MenuItem* item) { tapNode(item); }
    // Looked up on every call, because the audio test destroys the instance midway and a stored
    // pointer would dangle.
    static engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
    static void setAudio(bool sound, bool music) {
        store()->setBoolForKey(SavedKeys::SAVED_SOUND, sound);
        store()->setBoolForKey(SavedKeys::SAVED_MUSIC, music);
    }
    // A key that was never written reads as on.
    static std::pair<bool, bool> audio() {
        return {store()->getBoolForKey(SavedKeys::SAVED_SOUND, true),
                store()->getBoolForKey(SavedKeys::SAVED_MUSIC, true)};
    }
    // A normal image that is not a Sprite gives false, so a wrong image type fails the expectation
    // instead of crashing.
    static bool shows(engine::MenuItemSprite* item, const std::string& name) {
        auto* sprite = dynamic_cast<engine::Sprite*>(item->getNormalImage());
        return sprite && sprite->isFrameDisplayed(frame(name));
    }

    // As a member it exists before SetUp and until after TearDown, so it is still there during the
    // purges.
    JavaCallRecorder java_;
    int unpauses() const { return unpauses_->count(); }
    std::unique_ptr<EventCounter> unpauses_;
    std::unique_ptr<TestSceneRouter> router_;
    std::vector<engine::Scene*> menus_, levels_, helps_;
    std::vector<int> levelsAsked_;
};

TEST_F(PauseQuitAlertTest, TheRowHasFourEqualSlotsWithTenPointGapsAroundTheCentre) {
    PauseAlert* alert = openPause();
    EXPECT_EQ(alert->titleLabel->getString(), "PAUSED");
    EXPECT_EQ(alert->textLabel->getString(), "Level 4");
    EXPECT_EQ(alert->buttonLabel->getString(), "Continue");
    const float slot = alert->abortButton->getContentSize().width;
    const float cx = window().width / 2.0f;
    const engine::MenuItemSprite* row[] = {alert->abortButton, alert->replayButton,
                                           alert->helpButton, alert->audioButton};
    // Outer centres lie one and a half slots plus one and a half gaps from the middle, inner ones
    // half of each. With a slot of 60 that gives -105, -35, 35 and 105 around cx: steps of 70, a
    // slot plus a gap of 10.
    const float expected[] = {cx - 1.5f * slot - 15.0f, cx - 0.5f * slot - 5.0f,
                              cx + 0.5f * slot + 5.0f, cx + 1.5f * slot + 15.0f};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(row[i]->getPositionX(), expected[i]);
        EXPECT_FLOAT_EQ(row[i]->getPositionY(), window().height / 2.0f);
    }
}

TEST_F(PauseQuitAlertTest, TheAudioSwitchRemembersThePairItSilenced) {
    struct Case {
        const char* name;
        bool sound, music;               // before the pause
        bool startsOn;                   // the button as the popup opens
        bool afterOnSound, afterOnMusic; // after pressing until audio is on again
    };
    // The button starts on when either setting is on. For music_only the first press goes from
    // (false, true) to (false, false) and the second brings back (false, true). With both off
    // there is no pair to bring back, so one press turns both on.
    const Case cases[] = {
        {"both_on", true, true, true, true, true},
        {"sound_only", true, false, true, true, false},
        {"music_only", false, true, true, false, true},
        {"both_off_turn_both_on", false, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setAudio(c.sound, c.music);
        // The store outlasts each round, so these keys are put back to false before the next popup
        // opens.
        store()->setBoolForKey(SavedKeys::SAVED_MUTE_SOUND, false);
        store()->setBoolForKey(SavedKeys::SAVED_MUTE_MUSIC, false);
        PauseAlert* alert = openPause();
        EXPECT_EQ(alert->audioButton->getTag(), c.startsOn ? 1 : 0);
        EXPECT_TRUE(shows(alert->audioButton,
                          c.startsOn ? "button_sound_on_pressed.png" : "button_sound_off.png"));
        if (c.startsOn) {
            press(alert->audioButton);
            EXPECT_EQ(alert->audioButton->getTag(), 0);
            EXPECT_TRUE(shows(alert->audioButton, "button_sound_off.png"));
            EXPECT_EQ(audio(), std::make_pair(false, false));
            // Without this the second press would fall within the guard of the first and be
            // refused.
            pastClickGuard();
        }
        press(alert->audioButton);
        EXPECT_EQ(alert->audioButton->getTag(), 1);
        EXPECT_TRUE(shows(alert->audioButton, "button_sound_on_pressed.png"));
        EXPECT_EQ(audio(), std::make_pair(c.afterOnSound, c.afterOnMusic));
        EXPECT_FALSE(alert->isClosing()) << "the popup stays open";
        EXPECT_EQ(unpauses(), 0);
        // The switch is in the file at once, not just in memory.
        engine::UserDefault::destroyInstance();
        EXPECT_EQ(audio(), std::make_pair(c.afterOnSound, c.afterOnMusic));
        // Taken out directly rather than closed, so no unpause is posted and the next round's
        // popup stands alone.
        alert->removeFromParent();
        pastClickGuard();
    }
    EXPECT_EQ(analytics_.names().back(), "PauseAudio");
}

TEST_F(PauseQuitAlertTest, ContinueAndTheBackdropCloseThePopupAndPostTheUnpause) {
    for (const bool backdrop : {false, true}) {
        SCOPED_TRACE(backdrop ? "backdrop" : "continue");
        // The count is cumulative, and each round expects exactly one.
        unpauses_->reset();
        PauseAlert* alert = openPause();
        engine::RefPtr<PauseAlert> keep(alert);
        if (backdrop) {
            tap(10.0f, 10.0f);
        } else {
            press(alert->mainButton);
        }
        // Checked before the closing time is stepped: the post does not wait for the popup to
        // leave the scene.
        EXPECT_EQ(unpauses(), 1);
        stepSeconds(0.3);
        EXPECT_EQ(alert->getParent(), nullptr);
        pastClickGuard();
    }
}

TEST_F(PauseQuitAlertTest, ACloseRefusedByTheClickGuardLeavesTheLevelPaused) {
    PauseAlert* alert = openPause();
    press(alert->mainButton);
    EXPECT_EQ(unpauses(), 1);
    // Not opened through openPause, which would step past the guard and let the second close
    // through.
    auto* again = PauseAlert::createPauseAlert();
    scene_->addChild(again, 200);
    again->closeAlert(nullptr, GenericAlert::kTagMainButton); // within 0.1 s of the first
    EXPECT_FALSE(again->isClosing());
    EXPECT_EQ(unpauses(), 1);
}

TEST_F(PauseQuitAlertTest, ReplayRestartsTheLevelAndPostsTheUnpause) {
    PauseAlert* alert = openPause();
    engine::RefPtr<PauseAlert> keep(alert);
    press(alert->replayButton);
    EXPECT_EQ(levelsAsked_, std::vector<int>{4});
    EXPECT_EQ(unpauses(), 1);
    EXPECT_TRUE(alert->isClosing());
    EXPECT_EQ(analytics_.names().back(), "LevelRetry");
    EXPECT_EQ(analytics_.events.back().second.at("curlev"), "4");
    EXPECT_EQ(java_.count("requestInterstitial"), 1u) << "nothing loaded: one is asked for";
    EXPECT_EQ(played("sfx_menu_open.mp3"), 1u);
    ASSERT_TRUE(stepUntilNoTransition());
    EXPECT_EQ(runningScene(), levels_.at(0));
}

TEST_F(PauseQuitAlertTest, AbortAsksForAnInterstitialAndGoesToTheMenuWithoutUnpausing) {
    AdsHandler::getShared()->interstitialMsg(1); // one is loaded and fresh
    // Drops the calls recorded so far, so the exact list below holds only what the popup and its
    // abort button cause.
    java_.clear();
    PauseAlert* alert = openPause();
    press(alert->abortButton);
    EXPECT_EQ(analytics_.names().back(), "PauseQuit");
    // With an interstitial loaded it is shown and no new one is requested; the replay test covers
    // the opposite case.
    EXPECT_EQ(java_.methods(), std::vector<std::string>{"showInterstitial"});
    EXPECT_EQ(menus_.size(), 1u);
    EXPECT_EQ(unpauses(), 0);
    EXPECT_EQ(played("sfx_menu_close.mp3"), 1u);
    ASSERT_TRUE(stepUntilNoTransition());
    EXPECT_EQ(runningScene(), menus_.at(0));
}

TEST_F(PauseQuitAlertTest, HelpIsPushedOverTheLevelAndThePopupIsThereOnTheWayBack) {
    PauseAlert* alert = openPause();
    engine::RefPtr<PauseAlert> keep(alert);
    press(alert->helpButton);
    EXPECT_EQ(analytics_.names().back(), "PauseHelp");
    ASSERT_TRUE(stepUntilNoTransition());
    EXPECT_EQ(runningScene(), helps_.at(0));
    // Popping works only because help was pushed; had it replaced the level, scene_ would not be
    // there to return to.
    director()->popScene();
    ASSERT_TRUE(stepUntilNoTransition());
    EXPECT_EQ(runningScene(), scene_);
    EXPECT_EQ(alert->getParent(), scene_);
    EXPECT_FALSE(alert->isClosing());
    EXPECT_EQ(unpauses(), 0);
}

TEST_F(PauseQuitAlertTest, QuitRefuseIsSentOnlyForTheBackKey) {
    struct Case {
        const char* name;
        int how; // 0 cancel, 1 backdrop, 2 back key
        bool refuse;
    };
    for (const Case& c :
         {Case{"cancel", 0, false}, Case{"backdrop", 1, false}, Case{"back_key", 2, true}}) {
        SCOPED_TRACE(c.name);
        // Emptied each round so the size check below counts this popup's events alone.
        analytics_.events.clear();
        QuitAlert* alert = QuitAlert::createQuitAlert();
        ASSERT_NE(alert, nullptr);
        engine::RefPtr<QuitAlert> keep(alert);
        scene_->addChild(alert, 10);
        stepSeconds(0.3);
        pastClickGuard();
        if (c.how == 0) {
            press(alert->mainButton);
        } else if (c.how == 1) {
            tap(10.0f, 10.0f);
        } else {
            // The back key is played by calling the close with no sender, though with the same tag
            // as the cancel button.
            alert->closeAlert(GenericAlert::kTagMainButton);
        }
        EXPECT_TRUE(alert->isClosing());
        EXPECT_EQ(analytics_.events.size(), c.refuse ? 1u : 0u);
        if (c.refuse) {
            EXPECT_EQ(analytics_.events[0].first, "QuitRefuse");
            // The whole map is compared, so an extra parameter would fail too.
            EXPECT_EQ(analytics_.events[0].second,
                      (std::map<std::string, std::string>{{"maxlev", "0"}}));
        }
        stepSeconds(0.3);
        EXPECT_EQ(alert->getParent(), nullptr);
        EXPECT_FALSE(director()->isEnded());
    }
}

TEST_F(PauseQuitAlertTest, TheQuitButtonEndsTheAppUnlessTheClickGuardRefuses) {
    QuitAlert* alert = QuitAlert::createQuitAlert();
    ASSERT_NE(alert, nullptr);
    scene_->addChild(alert, 10);
    stepSeconds(0.3);
    // An accepted click starts the guard, and no frame passes before the call below, so that call
    // must be refused.
    ASSERT_TRUE(Utils::clickDelayer());
    alert->yesPressed(alert->quitButton);
    // Ending takes effect a frame late, so without this step the check below would pass even if
    // the quit had been accepted.
    step();
    EXPECT_FALSE(director()->isEnded());
    pastClickGuard();
    press(alert->quitButton);
    step(); // the orderly end takes the next frame
    EXPECT_TRUE(director()->isEnded());
}

} // namespace
} // namespace tolvane::test
