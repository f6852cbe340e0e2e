/*
 * Opens real menu scenes and checks the walking parade, the back key, the screen buttons, the
 * resting places of the buttons, the backdrop width and the bridge delegate. SetUp() stores
 * accepted terms, a test may store further values, and openMenu() then builds the menu, which the
 * test moves on by stepping time or by calling updateParade() directly. Parade tests swap the
 * menu's paradeDraw for a queue of scripted values, so the number of values left over shows how
 * many draws were made. The outcome is read from the scene tree, the store and the recorders for
 * sound and analytics.
 */
#include "screens/MenuScene.h"

#include "ScreensTestBase.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "screens/HelpScene.h"
#include "screens/LevelSelectionScene.h"
#include "screens/OptionsScene.h"
#include "services/SavedKeys.h"
#include "tests/support/CaseName.h"
#include "ui/CrystalsBox.h"
#include "ui/QuitAlert.h"

#include <deque>
#include <gtest/gtest.h>

namespace tolvane::test {
namespace {

class MenuSceneTest : public ScreensTestBase {
protected:
    void SetUp() override {
        ScreensTestBase::SetUp();
        // The terms are accepted and the first status check has run: no popup covers the menu.
        store()->setIntegerForKey(SavedKeys::SAVED_ACCEPT, 1);
        store()->flush();
    }

    // The menu is handed over through the member instead of a return value, because ASSERT_NE can
    // only be used in a function that returns void. It has to run before scriptDraws(), which
    // writes into the opened menu.
    void openMenu() {
        menu = openMenuScene();
        ASSERT_NE(menu, nullptr);
    }
    // The parade draws these values in turn, then 0 (no walker, shortest wait).
    void scriptDraws(std::initializer_list<int> values) {
        draws_.assign(values);
        // Both arguments are ignored, so a scripted value comes back unchanged whatever limits the
        // menu passes. The script order must therefore match the order in which the menu draws:
        // wait, kind, direction.
        menu->paradeDraw = [this](int, int) {
            if (draws_.empty()) {
                return 0;
            }
            const int v = draws_.front();
            draws_.pop_front();
            return v;
        };
    }
    size_t drawsLeft() const { return draws_.size(); }
    // A walker is a direct child of the menu whose tag equals its kind. The type check leaves out
    // nodes that carry the same tag but are not sprites.
    std::vector<engine::Sprite*> walkers(int kind) const {
        std::vector<engine::Sprite*> found;
        for (engine::Node* child : menu->getChildren()) {
            if (child->getTag() == kind && dynamic_cast<engine::Sprite*>(child)) {
                found.push_back(static_cast<engine::Sprite*>(child));
            }
        }
        return found;
    }
    // The button list is indexed by the Code constants of MenuScene.
    void pressButton(int code) { tapNode(menu->buttons[code].get()); }

    MenuScene* menu = nullptr;

private:
    // The front is the next draw. The queue is shared with the function installed by
    // scriptDraws(), which takes one value off per call.
    std::deque<int> draws_;
};

struct ParadeCase {
    const char* name;
    int wait;      // the first draw: 0 to 3 added to 3 s
    int kind;      // 0 to 12
    int direction; // 1 from the right
    // False for kinds 0 and 12, which use up their draws but must add no sprite.
    bool walks;
};

class MenuParadeDraws : public MenuSceneTest, public ::testing::WithParamInterface<ParadeCase> {};

// The timer starts at 0.01 s. The first update leaves 0.005 s, so no draw is made; the second
// takes it below zero and uses all three scripted values.
TEST_P(MenuParadeDraws, TimerAndWalkerFollowTheDraws) {
    const ParadeCase& c = GetParam();
    openMenu();
    scriptDraws({c.wait, c.kind, c.direction});
    menu->paradeTimer = 0.01f;
    menu->updateParade(0.005f); // not due yet: nothing is drawn
    EXPECT_EQ(drawsLeft(), 3u);
    menu->updateParade(0.01f);
    // The overshoot is not carried into the new wait: the timer stood at about -0.005 s, yet a
    // wait draw of 2 gives 3 + 2 = 5 s.
    EXPECT_FLOAT_EQ(menu->paradeTimer, 3.0f + static_cast<float>(c.wait));
    EXPECT_EQ(drawsLeft(), 0u); // the direction is drawn for kinds 0 and 12 too

    const float w = director()->getVisibleSize().width;
    const auto sent = walkers(c.kind);
    if (!c.walks) {
        EXPECT_TRUE(sent.empty());
        return;
    }
    ASSERT_EQ(sent.size(), 1u);
    engine::Sprite* walker = sent[0];
    const bool fromRight = c.direction == 1;
    // Walkers start 1.4 visible widths away from x = 0, outside the screen. For a width of 960
    // that is 1344 from the right and -1344 from the left.
    EXPECT_EQ(walker->getPosition(),
              engine::Vec2(fromRight ? 1.4f * w : -1.4f * w, fromRight ? 170.0f : 165.0f));
    // A walker from the left heads the other way, so it is mirrored by a negative x scale.
    EXPECT_FLOAT_EQ(walker->getScaleX(), fromRight ? 1.0f : -1.0f);
    EXPECT_EQ(walker->getLocalZOrder(), fromRight ? 5 : 6);
    // With the anchor at the bottom centre, the y values above give the height of the walker's
    // lower edge.
    EXPECT_EQ(walker->getAnchorPoint(), engine::Vec2(0.5f, 0.0f));
    // Behind the hero and the buttons, in front of the cave.
    EXPECT_LT(walker->getLocalZOrder(), menu->hero->getLocalZOrder());
    EXPECT_NE(walker->getSpriteFrame(), nullptr);
}

// The four cases use each wait from 0 to 3 once, and both directions occur with a walker and
// without one.
INSTANTIATE_TEST_SUITE_P(Draws, MenuParadeDraws,
                         ::testing::Values(ParadeCase{"KindZeroSendsNobody", 1, 0, 1, false},
                                           ParadeCase{"KindTwelveSendsNobody", 3, 12, 0, false},
                                           ParadeCase{"FrogFromTheRight", 0, 5, 1, true},
                                           ParadeCase{"MebbinFromTheLeftMirrored", 2, 8, 0, true}),
                         CaseName());

// The script is read in two rounds. The first takes 3, 7, 1 and sends kind 7 from the right; the
// second takes 2 and 7, finds that kind still walking and sets the timer to 3 s instead of 3 + 2 =
// 5 s. The last 0 stays in the queue.
TEST_F(MenuSceneTest, AKindAlreadyWalkingWaitsExactlyThreeSecondsAndSendsNoSecond) {
    openMenu();
    scriptDraws({3, 7, 1, 2, 7, 0});
    // With the timer already below zero, an update of zero seconds is enough to make the parade
    // draw.
    menu->paradeTimer = -1.0f;
    menu->updateParade(0.0f);
    ASSERT_EQ(walkers(7).size(), 1u);
    menu->paradeTimer = -1.0f;
    menu->updateParade(0.0f);
    EXPECT_EQ(walkers(7).size(), 1u);
    EXPECT_FLOAT_EQ(menu->paradeTimer, 3.0f);
    EXPECT_EQ(drawsLeft(), 1u); // no direction drawn for the busy kind
}

TEST_F(MenuSceneTest, AWalkerCrossesInItsTimeAndRemovesItself) {
    openMenu();
    scriptDraws({3, 8, 0}); // mebbin, 15 s
    menu->paradeTimer = 0.0f;
    step(2);
    auto sent = walkers(8);
    ASSERT_EQ(sent.size(), 1u);
    // The reference keeps the sprite alive after it has left the menu, so its parent can still be
    // asked for at the end.
    engine::RefPtr<engine::Sprite> walker(sent[0]);
    // The walk began at -1.4 widths, so a positive x after 14 of the 15 s proves that it moves to
    // the right.
    stepSeconds(14.0);
    EXPECT_TRUE(walker->getParent() == menu);
    EXPECT_GT(walker->getPositionX(), 0.0f); // heading right
    // 14.0 + 1.1 s goes just past the 15 s crossing.
    stepSeconds(1.1);
    EXPECT_EQ(walker->getParent(), nullptr);
    EXPECT_TRUE(walkers(8).empty());
}

TEST_F(MenuSceneTest, BackIsIgnoredUntilTheTermsAreAccepted) {
    store()->setIntegerForKey(SavedKeys::SAVED_ACCEPT, 0);
    store()->flush();
    openMenu();
    // Emptying the recorder limits the sound counts below to what the key press causes.
    audio->clear();
    key(engine::EventKeyboard::KeyCode::KEY_BACK);
    step();
    EXPECT_EQ(analytics.count("QuitEnter"), 0u);
    EXPECT_EQ(audio->count(AudioRecorder::Op::PlayEffect, "sfx_menu_open.mp3"), 0u);
}

TEST_F(MenuSceneTest, BackAfterTheTermsOpensTheQuitPathWithItsEvent) {
    store()->setIntegerForKey(SavedKeys::SAVED_MAX_LEVEL, 4);
    store()->flush();
    openMenu();
    audio->clear();
    key(engine::EventKeyboard::KeyCode::KEY_BACK);
    step();
    ASSERT_EQ(analytics.count("QuitEnter"), 1u);
    // Analytics values are text, so the stored level 4 is expected as "4".
    EXPECT_EQ(analytics.last("QuitEnter")->at("maxlev"), "4");
    EXPECT_EQ(audio->count(AudioRecorder::Op::PlayEffect, "sfx_menu_open.mp3"), 1u);
}

TEST_F(MenuSceneTest, BackClosesAnOpenQuitPopupAndThenOpensANewOne) {
    openMenu();
    key(engine::EventKeyboard::KeyCode::KEY_BACK);
    step();
    // The search runs anew at each call, because the popup comes and goes between the checks and a
    // saved list would go stale.
    auto popups = [this] { return findAllByType<QuitAlert>(menu); };
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_EQ(popups()[0]->getLocalZOrder(), MenuScene::kQuitPopupZ);
    EXPECT_EQ(analytics.count("QuitEnter"), 1u);

    stepSeconds(0.3);
    key(engine::EventKeyboard::KeyCode::KEY_BACK);
    step();
    // The second press must count as a refusal only: QuitRefuse rises to 1 while QuitEnter stays
    // at 1, so the key closed the popup without opening another.
    EXPECT_EQ(analytics.count("QuitRefuse"), 1u);
    EXPECT_EQ(analytics.count("QuitEnter"), 1u);
    stepSeconds(0.5); // slid out and gone
    EXPECT_TRUE(popups().empty());

    key(engine::EventKeyboard::KeyCode::KEY_BACK);
    step();
    EXPECT_EQ(popups().size(), 1u);
    EXPECT_EQ(analytics.count("QuitEnter"), 2u);
    EXPECT_EQ(analytics.count("QuitRefuse"), 1u);
}

struct ButtonCase {
    const char* name;
    int code;
    const char* event;
};

class MenuButtons : public MenuSceneTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(MenuButtons, OpensItsScreenOnceForTwoQuickTaps) {
    const ButtonCase& c = GetParam();
    openMenu();
    stepSeconds(2.0); // the buttons have slid in
    pressButton(c.code);
    step(3); // 0.05 s: within the click delay
    pressButton(c.code);
    step();
    EXPECT_EQ(analytics.count(c.event), 1u);
    ASSERT_EQ(director()->getSceneStackSize(), 2u);
    // The new scene is on the stack right after the tap, but the running scene can be judged only
    // when the transition has ended.
    EXPECT_TRUE(stepUntilNoTransition());
    engine::Scene* top = runningScene();
    switch (c.code) {
    case MenuScene::CodePlay:
        EXPECT_NE(findByType<LevelSelectionScene>(top), nullptr);
        // Play raises the leaving flag and Options does not; for Help the flag is not checked at
        // this point.
        EXPECT_TRUE(menu->leaving);
        break;
    case MenuScene::CodeOptions:
        EXPECT_NE(findByType<OptionsScene>(top), nullptr);
        EXPECT_FALSE(menu->leaving);
        break;
    case MenuScene::CodeHelp:
        EXPECT_NE(findByType<HelpScene>(top), nullptr);
        break;
    // A button added to the cases without a check of its screen fails here instead of passing
    // unnoticed.
    default:
        FAIL();
    }
    // Popping back enters the menu again, which clears the leaving flag and shows the balance.
    store()->setIntegerForKey(SavedKeys::SAVED_COINS, 1234);
    store()->flush();
    director()->popScene();
    step(2);
    EXPECT_EQ(runningScene(), menu->getScene());
    EXPECT_FALSE(menu->leaving);
    ASSERT_NE(menu->coinBox, nullptr);
    EXPECT_EQ(menu->coinBox->getParent(), static_cast<engine::Node*>(menu->buttonMenu));
    // The balance was changed while the other screen was on top, so 1234 shows that it is read
    // again when the menu is entered.
    EXPECT_EQ(menu->coinBox->countLabel->getString(), "1234");
}

INSTANTIATE_TEST_SUITE_P(
    Screens, MenuButtons,
    ::testing::Values(ButtonCase{"Play", MenuScene::CodePlay, "PlayEnter"},
                      ButtonCase{"Options", MenuScene::CodeOptions, "SettingsEnter"},
                      ButtonCase{"Help", MenuScene::CodeHelp, "MainHelpEnter"}),
    CaseName());

TEST_F(MenuSceneTest, ButtonsEndInTheColumnAndTheCorner) {
    openMenu();
    const engine::Size visible = director()->getVisibleSize();
    EXPECT_LT(menu->buttons[MenuScene::CodePlay]->getPositionY(), 0.0f); // still below
    EXPECT_LT(menu->buttons[MenuScene::CodeQuit]->getPositionX(), 0.0f); // still left
    stepSeconds(2.0);
    const engine::Size size = menu->buttons[0]->getContentSize();
    const float x = size.width / 2.0f + 10.0f;
    const float top = visible.height - 10.0f;
    // Half a button plus half of a 10-point gap. For a height of 80 this is 45, so the centres lie
    // 45, 135 and 225 below the top margin, 90 apart. The name hides the step() helper from here
    // on, so time has to be moved before this line.
    const float step = size.height / 2.0f + 5.0f;
    EXPECT_EQ(menu->buttons[MenuScene::CodeHelp]->getPosition(), engine::Vec2(x, top - step));
    EXPECT_EQ(menu->buttons[MenuScene::CodeOptions]->getPosition(),
              engine::Vec2(x, top - 3.0f * step));
    EXPECT_EQ(menu->buttons[MenuScene::CodeQuit]->getPosition(),
              engine::Vec2(x, top - 5.0f * step));
    const engine::Size play = menu->buttons[MenuScene::CodePlay]->getContentSize();
    EXPECT_EQ(menu->buttons[MenuScene::CodePlay]->getPosition(),
              engine::Vec2(visible.width - 10.0f - play.width / 2.0f, play.height / 2.0f + 10.0f));
}

struct WindowCase {
    const char* name;
    float width;
    bool stretched;
};

class MenuBackdropWidth : public MenuSceneTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(MenuBackdropWidth, StretchesOnlyAbove1136Points) {
    setWindowSize(GetParam().width, 640.0f);
    openMenu();
    const float w = director()->getVisibleSize().width;
    ASSERT_FLOAT_EQ(w, GetParam().width);
    // The content size is not affected by scaling, so window width divided by it is the factor
    // that fills the window.
    const float frameWidth = menu->backdrop->getContentSize().width;
    ASSERT_GT(frameWidth, 0.0f);
    EXPECT_FLOAT_EQ(menu->backdrop->getScaleX(), GetParam().stretched ? w / frameWidth : 1.0f);
    EXPECT_FLOAT_EQ(menu->backdrop->getScaleY(), 1.0f);
}

// 1136 must stay unscaled and 1138 must stretch, which pins the limit as "greater than" and not
// "at least".
INSTANTIATE_TEST_SUITE_P(Windows, MenuBackdropWidth,
                         ::testing::Values(WindowCase{"Design960", 960.0f, false},
                                           WindowCase{"Exactly1136", 1136.0f, false},
                                           WindowCase{"Wider1138", 1138.0f, true},
                                           WindowCase{"Wide1366", 1366.0f, true}),
                         CaseName());

TEST_F(MenuSceneTest, TheMenuIsTheBridgesDelegateUntilItGoes) {
    openMenu();
    // The cast selects the delegate base of the menu, whose address may differ from that of the
    // menu object itself.
    EXPECT_EQ(WrapperX::sharedWrapperX()->delegate, static_cast<WrapperXDelegate*>(menu));
    director()->replaceScene(engine::Scene::create());
    step(2);
    // Clearing the pool drops references still waiting for release, so the menu is destroyed
    // before the delegate is read. The menu pointer must not be used after this.
    engine::AutoreleasePool::current()->clear();
    EXPECT_EQ(WrapperX::sharedWrapperX()->delegate, nullptr);
}

} // namespace
} // namespace tolvane::test
