/*
 * Opens the help book over another scene and checks how taps and keys move it from page to page
 * and out again. The fixture pushes the book and waits until page 0 has landed, so each fixture
 * test starts from a settled first page. From there input raises the page counter, and the tests
 * compare pictures, texts, sounds and analytics events with it. The positions are functions of the
 * page and the window size alone, so the last test checks them with plain numbers and no scene.
 */
#include "screens/HelpScene.h"

#include "ScreensTestBase.h"
#include "engine/core/Clock.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "screens/SceneFlow.h"
#include "services/SavedKeys.h"
#include "ui/PauseAlert.h"
#include "ui/SceneRouter.h"

#include <gtest/gtest.h>

namespace tolvane::test {
namespace {

class HelpSceneTest : public ScreensTestBase {
protected:
    // The highest level is stored before the book is built; the closing events are expected to
    // report it as "7". The wait at the end matters to the tests that read page 0 without stepping
    // any further.
    void SetUp() override {
        ScreensTestBase::SetUp();
        store()->setIntegerForKey(SavedKeys::SAVED_MAX_LEVEL, 7);
        scene = HelpScene::createScene();
        ASSERT_NE(scene, nullptr);
        keep_ = scene; // the book is read after it has closed
        push(scene);
        help = findByType<HelpScene>(scene);
        ASSERT_NE(help, nullptr);
        stepSeconds(0.6); // page 0 has landed
    }

    engine::Size window() const { return director()->getVisibleSize(); }
    // A tap in the middle of the screen, clear of the Back button.
    void tapPage() { tap(window().width / 2.0f, window().height / 2.0f); }
    engine::Vec2 backButtonCentre() const { return centreOf(findByTag(HelpScene::kBackButtonTag)); }
    // False during a transition as well, since the running scene is then not the book itself.
    bool helpIsShowing() const { return runningScene() == scene; }

    engine::Scene* scene = nullptr;
    HelpScene* help = nullptr;

private:
    // Without this reference a popped book could be freed, and both help and scene would dangle.
    // It is released with the fixture object, after TearDown() has run.
    engine::RefPtr<engine::Scene> keep_;
};

TEST_F(HelpSceneTest, OpensOnPageZeroSpunIntoTheCentre) {
    const engine::Size w = window();
    EXPECT_EQ(help->pageCounter, 0);
    EXPECT_TRUE(help->pictures[0]->isVisible());
    EXPECT_EQ(help->pictures[0]->getPosition(), HelpScene::landingPosition(0, w));
    // The picture arrives spinning, so its angle may end on whole turns: 720 degrees counts as
    // upright just as 0 does.
    EXPECT_FLOAT_EQ(std::fmod(help->pictures[0]->getRotation(), 360.0f), 0.0f);
    for (int page = 1; page < HelpScene::kPageCount; ++page) {
        EXPECT_FALSE(help->pictures[page]->isVisible()) << page;
        EXPECT_EQ(help->pictures[page]->getPosition(), HelpScene::waitingPosition(page, w));
        EXPECT_EQ(help->texts[page]->getOpacity(), 0) << page;
    }
    EXPECT_EQ(help->texts[0]->getOpacity(), 255);
    EXPECT_EQ(help->texts[0]->getString(),
              "Avoid the enemies, navigate the obstacles and get to the exit.");
    EXPECT_EQ(help->textBox->getPosition(), engine::Vec2(w.width / 2.0f, 80.0f));
}

TEST_F(HelpSceneTest, TwelveTapsShowElevenPagesThenClose) {
    const engine::Size w = window();
    // The book has twelve pages, 0 to 11. Page 0 is open already, so the loop taps eleven times
    // and the twelfth tap comes after it.
    for (int page = 1; page < HelpScene::kPageCount; ++page) {
        tapPage();
        stepSeconds(0.55);
        ASSERT_TRUE(helpIsShowing()) << "closed early, at tap " << page;
        EXPECT_EQ(help->pageCounter, page);
        EXPECT_TRUE(help->pictures[page]->isVisible());
        EXPECT_EQ(help->pictures[page]->getPosition(), HelpScene::landingPosition(page, w));
        EXPECT_FLOAT_EQ(help->pictures[page]->getScale(), 1.0f);
        EXPECT_EQ(help->texts[page]->getOpacity(), 255) << page;
        EXPECT_EQ(help->texts[page - 1]->getOpacity(), 0) << page;
        // Earlier pictures stay where they landed.
        for (int earlier = 0; earlier < page; ++earlier) {
            EXPECT_EQ(help->pictures[earlier]->getPosition(),
                      HelpScene::landingPosition(earlier, w));
        }
        EXPECT_EQ(help->textBox->getPosition(), engine::Vec2(w.width / 2.0f, 80.0f));
    }
    // Showing the last page does not complete the book yet; the event belongs to the tap that goes
    // past it.
    EXPECT_EQ(analytics.count("MainHelpCompleted"), 0u);

    tapPage();
    step();
    EXPECT_EQ(runningScene(), opener);
    ASSERT_EQ(analytics.count("MainHelpCompleted"), 1u);
    EXPECT_EQ(analytics.last("MainHelpCompleted")->at("maxlev"), "7");
    EXPECT_EQ(analytics.count("MainHelpBack"), 0u);
    // Eleven page turns and the closing tap each play the jump sound, which makes 12; the closing
    // sound comes once, with the last tap.
    EXPECT_EQ(audio->count(AudioRecorder::Op::PlayEffect, "sfx_jump_start.mp3"), 12u);
    EXPECT_EQ(audio->count(AudioRecorder::Op::PlayEffect, "sfx_menu_close.mp3"), 1u);
}

TEST_F(HelpSceneTest, TapsAreNotRateLimited) {
    // Three taps in one frame turn three pages; the text box dips each time.
    tapPage();
    tapPage();
    tapPage();
    EXPECT_EQ(help->pageCounter, 3);
    EXPECT_TRUE(help->pictures[3]->isVisible());
    // Six frames are a tenth of a second, soon enough to find the text box below its resting
    // height of 80.
    step(6);
    EXPECT_LT(help->textBox->getPosition().y, 80.0f);
    stepSeconds(0.6);
    EXPECT_EQ(help->texts[3]->getOpacity(), 255);
    // Texts 1 and 2 were overtaken while still changing. They must end fully faded, or they would
    // show through text 3.
    EXPECT_EQ(help->texts[2]->getOpacity(), 0);
    EXPECT_EQ(help->texts[1]->getOpacity(), 0);
}

TEST_F(HelpSceneTest, TapsPastTheLastOnlyPlayTheirSound) {
    // Sets the counter to 12 by hand, the value it has once the closing tap is in. One more turn
    // makes it 13, and the book must not complete a second time.
    help->pageCounter = HelpScene::kPageCount; // leaving already
    help->turnPage();
    EXPECT_EQ(help->pageCounter, HelpScene::kPageCount + 1);
    EXPECT_EQ(analytics.count("MainHelpCompleted"), 0u);
    EXPECT_EQ(audio->count(AudioRecorder::Op::PlayEffect, "sfx_jump_start.mp3"), 1u);
    step();
    EXPECT_TRUE(helpIsShowing());
}

TEST_F(HelpSceneTest, TheBackButtonClosesWithoutTurningAPage) {
    tapPage();
    stepSeconds(0.2);
    const engine::Vec2 back = backButtonCentre();
    tap(back.x, back.y);
    step();
    EXPECT_EQ(runningScene(), opener);
    // The tap landed on the button and did not also reach the page under it: the counter still
    // holds the 1 from the first tap.
    EXPECT_EQ(help->pageCounter, 1);
    ASSERT_EQ(analytics.count("MainHelpBack"), 1u);
    EXPECT_EQ(analytics.last("MainHelpBack")->at("maxlev"), "7");
    EXPECT_EQ(analytics.count("MainHelpCompleted"), 0u);
}

TEST_F(HelpSceneTest, TwoBackKeysWithinTheClickDelayCloseOnce) {
    // A second opener below, so that a second pop would show.
    director()->popScene();
    step();
    engine::Scene* middle = engine::Scene::create();
    director()->pushScene(middle);
    // Each scene change gets a frame of its own, so the stack really is opener, middle, book
    // before the keys come.
    step();
    engine::Scene* book = HelpScene::createScene();
    director()->pushScene(book);
    step();
    ASSERT_EQ(runningScene(), book);

    key(engine::EventKeyboard::KeyCode::KEY_BACK);
    key(engine::EventKeyboard::KeyCode::KEY_BACK);
    step();
    // Had both keys closed a scene, the middle one would be gone too and the opener would be
    // running.
    EXPECT_EQ(runningScene(), middle);
    EXPECT_EQ(analytics.count("MainHelpBack"), 1u);
}

TEST_F(HelpSceneTest, ReturnSpacePadAAndTheRightArrowTurnAPageEachAndPadBLeaves) {
    using Key = engine::EventKeyboard::KeyCode;
    int pages = 0;
    for (const Key turn : {Key::KEY_RETURN, Key::KEY_SPACE, Key::KEY_RIGHT_ARROW}) {
        key(turn);
        step();
        // The counter is expected at 1, 2 and 3, one higher for each key, with a single frame
        // between the keys.
        EXPECT_EQ(help->pageCounter, ++pages) << static_cast<int>(turn);
    }
    key(Key::KEY_GAMEPAD_B);
    step();
    EXPECT_FALSE(helpIsShowing());
    EXPECT_EQ(analytics.count("MainHelpBack"), 1u);
}

TEST_F(HelpSceneTest, OtherKeysAreIgnored) {
    key(engine::EventKeyboard::KeyCode::KEY_A);
    step();
    EXPECT_TRUE(helpIsShowing());
    EXPECT_EQ(help->pageCounter, 0);
}

TEST_F(HelpSceneTest, OpenedFromThePausePopupClosingShowsThePopupStillOpen) {
    director()->popScene(); // back to the opener, which plays the paused level here
    step();
    SceneFlow::installScreens();
    PauseAlert* pause = PauseAlert::createPauseAlert();
    ASSERT_NE(pause, nullptr);
    opener->addChild(pause, 200);
    stepSeconds(0.3);
    engine::Clock::advance(0.2); // past the click guard
    pause->closeAlert(nullptr, PauseAlert::kCodeHelp);
    ASSERT_TRUE(stepUntilNoTransition());
    ASSERT_NE(findByType<HelpScene>(runningScene()), nullptr);

    // The clock is moved on again so that the Back key is not taken for a second click too soon
    // after the help button.
    engine::Clock::advance(0.2);
    key(engine::EventKeyboard::KeyCode::KEY_BACK);
    step();
    EXPECT_EQ(runningScene(), opener);
    EXPECT_EQ(pause->getParent(), opener);
    // The popup is neither removed nor on its way out, so the level is still paused when the book
    // closes.
    EXPECT_FALSE(pause->isClosing());
    // This fixture has no TearDown() that takes the router out, so the test that installed it does
    // so itself.
    SceneRouter::install(nullptr);
}

TEST(HelpScenePositions, WaitingAndLandingForAWideWindow) {
    // 1138 x 640: the centre truncates to (569, 320).
    const engine::Size w(1138.0f, 640.0f);
    struct Row {
        int page;
        engine::Vec2 waiting;
        engine::Vec2 landing;
    };
    // Waiting places lie 200 beyond an edge or level with the centre: 1138 + 200 = 1338 and 640 +
    // 200 = 840. Landing places are offsets from the centre: page 1 is at (569 - 137, 320 - 32) =
    // (432, 288).
    const Row rows[] = {
        {0, {-200, -200}, {569, 320}}, {1, {1338, 840}, {432, 288}},  {2, {-200, 320}, {289, 252}},
        {3, {1338, 320}, {518, 381}},  {4, {-200, 840}, {686, 369}},  {5, {1338, -200}, {439, 272}},
        {6, {569, 840}, {582, 444}},   {7, {569, -200}, {598, 393}},  {8, {1338, 840}, {411, 359}},
        {9, {-200, -200}, {716, 308}}, {10, {1338, 840}, {528, 297}}, {11, {-200, 320}, {786, 246}},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(HelpScene::waitingPosition(r.page, w), r.waiting) << r.page;
        EXPECT_EQ(HelpScene::landingPosition(r.page, w), r.landing) << r.page;
    }
    // An odd window: halves are truncated before the offsets are added.
    EXPECT_EQ(HelpScene::landingPosition(6, engine::Size(961.0f, 641.0f)),
              engine::Vec2(480 + 13, 320 + 124));
    // Half of 641 is 320.5 and must come out as 320 here as well; the x of -200 does not depend on
    // the window.
    EXPECT_EQ(HelpScene::waitingPosition(2, engine::Size(961.0f, 641.0f)), engine::Vec2(-200, 320));
}

} // namespace
} // namespace tolvane::test
