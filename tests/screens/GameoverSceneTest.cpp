/*
 * Runs the results scene in a stepped director and checks what a player would see, hear and press
 * after a level. The fixture's show() sets the current level, builds the scene and pushes it; each
 * test but the last then advances time and reads the scene's own fields. Sounds, calls to the Java
 * side and analytics events come from recorders that gather up from one step to the next, so a
 * test that counts from a later moment clears them or notes their size first. The last part
 * presses each button over a real level and follows the scene stack down to one scene.
 */
#include "screens/GameoverScene.h"

#include "ScreensTestBase.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/system/UserDefault.h"
#include "game/GameScene.h"
#include "screens/MenuScene.h"
#include "screens/SceneFlow.h"
#include "services/SavedKeys.h"
#include "tests/support/CaseName.h"
#include "ui/SceneRouter.h"

#include <cmath>
#include <gtest/gtest.h>

namespace tolvane::test {
namespace {

class GameoverSceneTest : public ScreensTestBase {
protected:
    // The base must be set up first, because store() is used straight after it. The highest level
    // of 6 is what the replay test later expects back as "maxlev".
    void SetUp() override {
        ScreensTestBase::SetUp();
        store()->setIntegerForKey(SavedKeys::SAVED_ACCEPT, 1); // a menu opened later stays clear
        store()->setIntegerForKey(SavedKeys::SAVED_MAX_LEVEL, 6);
        store()->flush();
        // A level that cannot be built leads back to the menu, as in the game.
        SceneFlow::installScreens();
    }
    // The installed router is held outside the fixture, so it is taken out here, in the reverse
    // order of SetUp(), before the base is torn down.
    void TearDown() override {
        SceneRouter::install(nullptr);
        ScreensTestBase::TearDown();
    }

    // The level is set before the scene is built, so that the scene can read it while being built.
    // The recorder is cleared before that too, which leaves the music the scene starts in the
    // record. A failed ASSERT here returns from show() only and does not end the calling test.
    void show(int level, int won, int stars) {
        Utils::sharedUtils()->currentLevel = level;
        audio->clear();
        scene = GameoverScene::createScene(won, stars);
        ASSERT_NE(scene, nullptr);
        push(scene);
        results = findByType<GameoverScene>(scene);
        ASSERT_NE(results, nullptr);
    }
    static bool shows(engine::Sprite* sprite, const char* frame) {
        return sprite->isFrameDisplayed(
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame));
    }
    size_t played(const char* file) const {
        return audio->count(AudioRecorder::Op::PlayEffect, file);
    }
    // Matches on the method name alone; the arguments of a call play no part, so two calls that
    // differ only in those count as 2.
    size_t javaCalls(const std::string& method) const {
        size_t n = 0;
        for (const auto& call : java->calls) {
            n += call.method == method ? 1 : 0;
        }
        return n;
    }
    void press(engine::MenuItemSprite* button) {
        tapNode(button);
        step();
    }
    float centreX() const { return director()->getVisibleSize().width / 2.0f; }

    // Both pointers are plain and stay null until show() has run; a second show() in one test
    // would point them at the newer scene.
    engine::Scene* scene = nullptr;
    GameoverScene* results = nullptr;
};

TEST_F(GameoverSceneTest, OneStarFliesInLitWithItsSoundAndTheOthersOffAndSilent) {
    show(3, 1, 1);
    EXPECT_TRUE(shows(results->stars[0], "star_on.png"));
    EXPECT_TRUE(shows(results->stars[1], "star_off.png"));
    EXPECT_TRUE(shows(results->stars[2], "star_off.png"));
    // Four seconds lies past 3.60, by when the third sound of a three-star result has played, so a
    // count of 0 means silent and not merely late. It also sets the backdrop's angle below: 4/3 of
    // a turn is 480 degrees, which leaves 120 after the modulus.
    stepSeconds(4.0);
    EXPECT_EQ(played("sfx_rank1.mp3"), 1u);
    EXPECT_EQ(played("sfx_rank2.mp3"), 0u);
    EXPECT_EQ(played("sfx_rank3.mp3"), 0u);
    EXPECT_EQ(javaCalls("checkRate"), 1u); // once per completed level, with the first star
    const engine::Size w = director()->getVisibleSize();
    // The outer stars stand 240 to each side of the middle one and 40 lower. In a 960 x 640 window
    // that gives (240, 440), (480, 480) and (720, 440).
    const engine::Vec2 places[3] = {{w.width / 2 - 240, w.height / 2 + 120},
                                    {w.width / 2, w.height / 2 + 160},
                                    {w.width / 2 + 240, w.height / 2 + 120}};
    for (int k = 0; k < 3; ++k) { // every star flies in, earned or not
        EXPECT_EQ(results->stars[k]->getPosition(), places[k]) << k;
        EXPECT_EQ(results->stars[k]->getOpacity(), 255) << k;
        EXPECT_FLOAT_EQ(results->stars[k]->getScale(), 1.0f) << k;
    }
    EXPECT_EQ(audio->lastMusic(), "music_win.mp3");
    EXPECT_EQ(results->titleLabel->getString(), LocalizedString("0207", "Level Completed!"));
    // The two endless turns of the backdrop make one full turn every three seconds.
    EXPECT_NEAR(std::fmod(results->backdrop->getRotation(), 360.0f), 120.0f, 3.0f); // 4 s
    // The scaled picture is 1.4142 times as wide as the window, the diagonal of a square of the
    // window's width. A square picture of that size still covers such a square at whatever angle
    // it has turned to.
    EXPECT_FLOAT_EQ(results->backdrop->getScale(),
                    director()->getVisibleSize().width /
                        (results->backdrop->getContentSize().width / 1.4142f));
}

TEST_F(GameoverSceneTest, ThreeStarsSoundHalfASecondApartFromAbout2_55Seconds) {
    show(3, 1, 3);
    EXPECT_TRUE(shows(results->stars[1], "star_on.png"));
    EXPECT_TRUE(shows(results->stars[2], "star_on.png"));
    // Rows come in pairs around each sound: nothing at 2.50 and the first by 2.60, the second
    // between 3.00 and 3.10, the third between 3.50 and 3.60. The 0.1 s gaps leave room for frame
    // rounding.
    const struct {
        double at; // seconds from the start
        size_t rank1, rank2, rank3;
    } timeline[] = {
        {2.50, 0, 0, 0}, {2.60, 1, 0, 0}, {3.00, 1, 0, 0},
        {3.10, 1, 1, 0}, {3.50, 1, 1, 0}, {3.60, 1, 1, 1},
    };
    double now = 0.0;
    for (const auto& row : timeline) {
        // Times in the table count from the start, so only the difference is stepped: 2.50 s
        // first, then 0.10, then 0.40.
        stepSeconds(row.at - now);
        now = row.at;
        EXPECT_EQ(played("sfx_rank1.mp3"), row.rank1) << row.at;
        EXPECT_EQ(played("sfx_rank2.mp3"), row.rank2) << row.at;
        EXPECT_EQ(played("sfx_rank3.mp3"), row.rank3) << row.at;
    }
    EXPECT_EQ(javaCalls("checkRate"), 1u);
}

TEST_F(GameoverSceneTest, TheTitlePulsesAndTheButtonsSlideUpInTurn) {
    show(3, 1, 2);
    // The title grows evenly from 0.1 at 1.0 s to 1.5 at 2.0 s: at 1.35 s it is 0.1 + 1.4 x 0.35 =
    // 0.59, and at 1.55 s it is 0.87. It then shrinks to 0.5 and ends at 1.0. The three flags tell
    // which buttons have arrived by that time.
    const struct {
        double at;
        float titleScale;
        bool abortUp, replayUp, continueUp;
    } timeline[] = {
        {1.0, 0.1f, false, false, false}, {1.35, 0.59f, true, false, false},
        {1.55, 0.87f, true, true, false}, {2.0, 1.5f, true, true, true},
        {3.0, 0.5f, true, true, true},    {6.0, 1.0f, true, true, true},
    };
    double now = 0.0;
    for (const auto& row : timeline) {
        stepSeconds(row.at - now);
        now = row.at;
        EXPECT_NEAR(results->titleLabel->getScale(), row.titleScale, 0.03f) << row.at;
        // The comparison with 10 is exact on purpose: a button counts as up only once it has
        // landed on its resting height, and one still sliding reads as false.
        EXPECT_EQ(results->abortButton->getPositionY() == 10.0f, row.abortUp) << row.at;
        EXPECT_EQ(results->replayButton->getPositionY() == 10.0f, row.replayUp) << row.at;
        EXPECT_EQ(results->continueButton->getPositionY() == 10.0f, row.continueUp) << row.at;
    }
    EXPECT_EQ(results->titleLabel->getOpacity(), 255);
    // Three buttons: Abort, Replay, Continue from the left.
    EXPECT_TRUE(results->continueButton->isVisible());
    EXPECT_LT(results->abortButton->getPositionX(), results->replayButton->getPositionX());
    EXPECT_LT(results->replayButton->getPositionX(), results->continueButton->getPositionX());
    EXPECT_FLOAT_EQ(results->replayButton->getPositionX(), centreX());
}

struct PairCase {
    const char* name;
    int level;
    int won;
    int stars;
};

// Adds a parameter to the fixture, so that a won last level and a lost game go through the same
// layout checks.
class TwoButtonResults : public GameoverSceneTest,
                         public ::testing::WithParamInterface<PairCase> {};

TEST_P(TwoButtonResults, ReplayLeftAndAbortRightOfCentreAndNoContinue) {
    const PairCase& c = GetParam();
    show(c.level, c.won, c.stars);
    stepSeconds(2.0);
    EXPECT_FALSE(results->continueButton->isVisible());
    // Each button's centre lies half its own width plus 5 from the middle of the screen. A button
    // 200 wide is thus 105 away, and the inner edges of the pair are 10 apart.
    EXPECT_FLOAT_EQ(results->replayButton->getPositionX(),
                    centreX() - results->replayButton->getContentSize().width / 2.0f - 5.0f);
    EXPECT_FLOAT_EQ(results->abortButton->getPositionX(),
                    centreX() + results->abortButton->getContentSize().width / 2.0f + 5.0f);
    // A Continue action for level 35 or higher does nothing.
    results->menuPressed(nullptr, GameoverScene::kCodeContinue);
    // A scene change takes effect on a later frame, so without this step the check that the same
    // scene still runs would prove nothing.
    step();
    EXPECT_EQ(runningScene(), scene);
    // SetUp() stores no current level, so reading back the default of 0 shows that the Continue
    // action wrote nothing.
    EXPECT_EQ(store()->getIntegerForKey(SavedKeys::SAVED_CUR_LEVEL, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, TwoButtonResults,
                         ::testing::Values(PairCase{"Level35Won", 35, 1, 3},
                                           PairCase{"GameOver", 35, 0, 0}),
                         CaseName());

TEST_F(GameoverSceneTest, GameOverShowsNoStarAndFlashesEvery6_3Seconds) {
    show(4, 0, 0);
    EXPECT_EQ(results->titleLabel->getString(), LocalizedString("0208", "Game Over"));
    EXPECT_TRUE(shows(results->backdrop, "gameover.png"));
    EXPECT_TRUE(shows(results->hero, "lose_001.png"));
    EXPECT_EQ(results->hero->getPosition(),
              engine::Vec2(centreX(), director()->getVisibleSize().height / 2.0f));
    EXPECT_EQ(audio->lastMusic(), "music_lost.mp3");
    // The flashes fall at about 1.3, 7.6 and 13.9 s, which is 6.3 s apart. Each is held between a
    // row just before it and a row just after it.
    const struct {
        double at;
        size_t flashes;
    } timeline[] = {{1.25, 0}, {1.35, 1}, {7.55, 1}, {7.65, 2}, {13.85, 2}, {13.95, 3}};
    double now = 0.0;
    for (const auto& row : timeline) {
        stepSeconds(row.at - now);
        now = row.at;
        EXPECT_EQ(played("sfx_flash.mp3"), row.flashes) << row.at;
        // Checked at every row and not only at the end, so a star that appeared for a while and
        // faded again between flashes would have more chances to be caught.
        for (engine::Sprite* star : results->stars) {
            EXPECT_EQ(star->getOpacity(), 0) << row.at;
        }
    }
    EXPECT_EQ(played("sfx_rank1.mp3"), 0u);
    EXPECT_EQ(javaCalls("checkRate"), 0u);
}

TEST_F(GameoverSceneTest, ReplaySendsItsEventOnceAndAsksForAnInterstitial) {
    show(3, 1, 2);
    stepSeconds(2.0);
    java->calls.clear();
    press(results->replayButton);
    press(results->replayButton); // within the click delay: ignored
    // This has to be an ASSERT: the next line dereferences the last event, and the test must stop
    // if there is none.
    ASSERT_EQ(analytics.count("LevelReplay"), 1u);
    const auto& params = *analytics.last("LevelReplay");
    EXPECT_EQ(params.at("curlev"), "3");
    EXPECT_EQ(params.at("maxlev"), "6");
    // Either call may answer the request, so the two are added up. A sum of 1 allows one or the
    // other, but not both, and shows that the second press asked for nothing.
    EXPECT_EQ(javaCalls("showInterstitial") + javaCalls("requestInterstitial"), 1u);
}

struct LeaveCase {
    const char* name;
    int code;
    bool interstitial;
    int nextLevel; // 0: the main menu
};

class LeavingTheResults : public GameoverSceneTest,
                          public ::testing::WithParamInterface<LeaveCase> {};

// The level lies under the results as the level scene leaves it; whatever button is pressed,
// the new scene replaces the whole stack and the finished level is released.
TEST_P(LeavingTheResults, ReplacesTheWholeStackAndReleasesTheLevel) {
    const LeaveCase& c = GetParam();
    // The test holds its own reference, so the level can still be examined after the director has
    // let go of it.
    engine::RefPtr<engine::Scene> level(GameScene::createScene(1));
    ASSERT_NE(findByType<GameScene>(level.get()), nullptr);
    push(level.get());
    show(1, 1, 3);
    // Three scenes: the one the fixture's base provides, the level and the results on top.
    ASSERT_EQ(director()->getSceneStackSize(), 3u);
    stepSeconds(2.0);
    java->calls.clear();
    // Events sent while the level and the results were set up lie below this index, and the loop
    // further down starts from it.
    const size_t eventsBefore = analytics.events.size();
    engine::MenuItemSprite* button = c.code == GameoverScene::kCodeAbort ? results->abortButton
                                     : c.code == GameoverScene::kCodeReplay
                                         ? results->replayButton
                                         : results->continueButton;
    press(button);
    if (c.code == GameoverScene::kCodeContinue) {
        // Stored before the next level is built, and on the disk, as a game ended now leaves it.
        engine::UserDefault::destroyInstance();
        // The settings object was dropped just above, so the value has to come back from the file.
        // Level 1 was won, hence 2.
        EXPECT_EQ(store()->getIntegerForKey(SavedKeys::SAVED_CUR_LEVEL, 0), 2);
    }
    ASSERT_TRUE(stepUntilNoTransition());
    step(2);
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
    if (c.nextLevel == 0) {
        EXPECT_NE(runningScene()->getChildByTag(MenuScene::kTag), nullptr);
    } else {
        EXPECT_EQ(Utils::sharedUtils()->currentLevel, c.nextLevel);
    }
    EXPECT_EQ(javaCalls("showInterstitial") + javaCalls("requestInterstitial"),
              c.interstitial ? 1u : 0u);
    if (c.code != GameoverScene::kCodeReplay) {
        // Abort and Continue send nothing themselves; the next level reports its own start.
        for (size_t i = eventsBefore; i < analytics.events.size(); ++i) {
            EXPECT_EQ(analytics.events[i].first, "LevelStart");
        }
        // For Abort the limit is eventsBefore itself, so not one new event is allowed. For
        // Continue one is allowed but not demanded, and the loop has already checked its name.
        EXPECT_LE(analytics.events.size(), eventsBefore + (c.nextLevel ? 1u : 0u));
    }
    // References waiting in the autorelease pool still count. They are dropped here, or the count
    // below could read more than 1 for a level nobody else holds.
    engine::AutoreleasePool::current()->clear();
    EXPECT_FALSE(level->isRunning());
    EXPECT_EQ(level->getReferenceCount(), 1u); // only this test holds the old level
}

INSTANTIATE_TEST_SUITE_P(Buttons, LeavingTheResults,
                         ::testing::Values(LeaveCase{"Abort", GameoverScene::kCodeAbort, true, 0},
                                           LeaveCase{"Replay", GameoverScene::kCodeReplay, true, 1},
                                           LeaveCase{"Continue", GameoverScene::kCodeContinue,
                                                     false, 2}),
                         CaseName());

TEST_F(GameoverSceneTest, TheLevelReachesTheResultsThroughTheInstalledHook) {
    SceneFlow::installScreens();
    // The arguments go in the same order as for createScene(): won, then stars. The scene is not
    // pushed; both fields can be read as soon as it is built.
    engine::Scene* fromHook = SceneRouter::installed()->resultsScene(1, 2);
    ASSERT_NE(fromHook, nullptr);
    GameoverScene* layer = findByType<GameoverScene>(fromHook);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->won, 1);
    EXPECT_EQ(layer->starCount, 2);
}

} // namespace
} // namespace tolvane::test
