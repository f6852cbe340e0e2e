// The level's life cycle: pausing, deaths and the wipe, lives, the restart at the checkpoint,
// the revive offer with coins and with a video from the desktop's ad network, and giving up.
#include "actors/ActorKind.h"
#include "engine/action/Sequence.h"
#include "engine/core/Clock.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "game/ResultsSceneHook.h"
#include "platform/AdsHandler.h"
#include "platform/WrapperX.h"
#include "platform/desktop/AdOverlay.h"
#include "platform/desktop/DesktopActivity.h"
#include "services/SavedKeys.h"
#include "tests/game/GameSceneTestBase.h"
#include "tests/game/GameSceneTestSeam.h"
#include "ui/PauseAlert.h"
#include "ui/ReviveAlert.h"

namespace tolvane::test {
namespace {

// Plays a small built level through deaths, pauses and revive offers, and checks what the scene
// shows and what it stores. Tests start from buildLevel, or from lastLifeLostWithAVideoLoaded when
// the offer needs its video row, then kill the hero, press buttons and step frames until the
// expected state appears. A simulated ad network, recording analytics and a results factory stand
// in for the outer services; the factory writes into the fixture's own members. Popups ignore
// presses that follow each other too closely, so time has to pass between two presses, by stepping
// frames or by moving the clock.
class LifeCycleTest : public GameSceneTestBase {
protected:
    // The shared ads handler is purged before the activity is installed, so no state from an
    // earlier test reaches this one. Mode None means no video arrives unless a test switches the
    // network on.
    void SetUp() override {
        GameSceneTestBase::SetUp();
        AdsHandler::purgeShared();
        activity_ = std::make_unique<DesktopActivity>();
        activity_->ads().setMode(SimulatedAdNetwork::Mode::None);
        activity_->install();
        // The factory captures this and records each call, so a test can tell how often the
        // results were asked for and with what outcome. It has to be removed before the fixture
        // goes away.
        setResultsSceneFactory([this](int won, int stars) {
            results_.emplace_back(won, stars);
            results_scene_ = engine::Scene::create();
            return results_scene_;
        });
        Utils::setAnalyticsBridge(&analytics_);
    }
    // The analytics bridge and the factory both point into this fixture, so they are detached
    // first. The activity is released after the handlers are purged, and the base fixture is torn
    // down last.
    void TearDown() override {
        Utils::setAnalyticsBridge(nullptr);
        setResultsSceneFactory({});
        AdsHandler::purgeShared();
        WrapperX::purgeWrapperX();
        activity_.reset();
        GameSceneTestBase::TearDown();
    }
    // A flat floor with the hero's start and a checkpoint further on.
    GameScene* buildLevel() {
        GameScene* game =
            buildWith({rec(RecordType::FloorLow, 0, 8, 29, 8), rec(RecordType::HeroStart, 2, 7),
                       rec(RecordType::Checkpoint, 6, 7)});
        if (game) {
            // The checkpoint is set by hand, so the hero need not walk to it. It lies four columns
            // right of the start at column 2, which lets a test tell a restart at the checkpoint
            // from one at the level's start.
            game->checkpointPos = cell(6, 7);
            stepSeconds(0.2);
        }
        return game;
    }
    // Moves the clock without running a frame, so the click delay is over while the scene stays as
    // it was.
    static void pastClickGuard() { engine::Clock::advance(0.2); }
    // The fallback of -99 tells a key that was never written from real values; 0 and -1 are both
    // life counts that these tests expect to find stored.
    static int stored(const char* key, int fallback = -99) {
        return engine::UserDefault::getInstance()->getIntegerForKey(key, fallback);
    }
    static void storeInt(const char* key, int value) {
        engine::UserDefault::getInstance()->setIntegerForKey(key, value);
    }
    static std::vector<bool> icons(const GameScene* game) {
        std::vector<bool> shown;
        for (const engine::Sprite* icon : game->hud().lifeIcons()) {
            shown.push_back(icon->isVisible());
        }
        return shown;
    }
    // Dies, and runs the frames until the wipe has covered the screen and what follows it.
    void dieAndWait(GameScene* game) {
        // Harmless when a death is already under way: the second call starts nothing, so a test
        // may call lostLife, look at that very frame and then come here.
        game->lostLife();
        // On return the restart wipe may still be on screen, or the revive offer may be open;
        // untilRunning waits for play itself. A failed assertion leaves just this helper, and the
        // calling test goes on.
        ASSERT_TRUE(stepUntil([game] { return game->player->currentAnim != AnimSlot::Death; }));
    }
    // The level's last life lost with a sponsored video loaded, so the revive offer has its
    // video row; null (and a failure) when the level or the video does not come.
    GameScene* lastLifeLostWithAVideoLoaded() {
        // The mode has to change before the video is requested below, since the fixture starts
        // with a network that delivers none.
        activity_->ads().setMode(SimulatedAdNetwork::Mode::Instant);
        GameScene* game = buildLevel();
        if (!game) {
            return nullptr;
        }
        // The logo screen asks for the first video; the network answers a frame later.
        AdsHandler::getShared()->cacheRewardedVideo(nullptr);
        if (!stepUntil([] { return AdsHandler::getShared()->rewardedLoaded; }, 10)) {
            // The ASSERT macros need a function returning void, so the failure is recorded by hand
            // and null tells the caller to stop.
            ADD_FAILURE() << "no video was loaded";
            return nullptr;
        }
        game->lives = 1;
        dieAndWait(game);
        return game;
    }
    // Runs until the level plays again after a restart.
    bool untilRunning(GameScene* game) {
        // Both conditions are needed, because the level counts as playing again once the pause is
        // lifted and the wipe's dot is hidden.
        return stepUntil([game] { return !game->paused && !seam(game).irisDot->isVisible(); });
    }
    void press(engine::MenuItem* item) { tapNode(item); }
    size_t played(const char* file) const {
        return audio_->count(engine::RecordingAudioBackend::Op::PlayEffect, file);
    }

    std::unique_ptr<DesktopActivity> activity_;
    RecordingAnalytics analytics_;
    // One pair of won and stars for each results scene requested; a lost level gives 0 and 0.
    std::vector<std::pair<int, int>> results_;
    // The scene the factory made last, not owned here.
    engine::Scene* results_scene_ = nullptr;
};

// The first checks run before any frame is stepped, so they show what lostLife does at once:
// pause, death animation, one sound and physics at speed 0. The life is checked after the wait,
// going from 3 to 2, which leaves the third icon dark.
TEST_F(LifeCycleTest, ADeathWithThreeLivesRestartsAtTheCheckpointWithTwo) {
    GameScene* game = buildLevel();
    ASSERT_NE(game, nullptr);
    game->lostLife();
    EXPECT_TRUE(game->paused);
    EXPECT_EQ(game->player->currentAnim, AnimSlot::Death);
    EXPECT_EQ(played("sfx_bear_kill.mp3"), 1u);
    EXPECT_FLOAT_EQ(runningScene()->getPhysicsWorld()->getSpeed(), 0.0f);
    EXPECT_FALSE(seam(game).irisDot->isVisible()) << "the wipe waits for the death animation";
    dieAndWait(game);
    EXPECT_EQ(game->lives, 2);
    EXPECT_EQ(stored(SavedKeys::SAVED_LIVES), 2);
    EXPECT_EQ(icons(game), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(game->player->getPosition(), cell(6, 7));
    EXPECT_EQ(seam(game).reviveAlert, nullptr);
    ASSERT_TRUE(untilRunning(game));
    EXPECT_FLOAT_EQ(runningScene()->getPhysicsWorld()->getSpeed(), 1.0f);
    EXPECT_EQ(game->player->getOpacity(), 255);
}

// Four calls to lostLife in all, counting the one inside dieAndWait, cost a single life: 3 becomes
// 2. The last call comes when the death animation is already over, so the animation alone cannot
// be what holds it off.
TEST_F(LifeCycleTest, TwoDeathsInOneFrameAndADeathDuringTheWipeStartOneSequence) {
    GameScene* game = buildLevel();
    ASSERT_NE(game, nullptr);
    game->lostLife();
    game->lostLife();
    EXPECT_EQ(played("sfx_bear_kill.mp3"), 1u);
    dieAndWait(game);
    ASSERT_TRUE(seam(game).irisDot->isVisible()) << "the restart wipe is shrinking";
    game->lostLife();
    EXPECT_EQ(played("sfx_bear_kill.mp3"), 1u);
    ASSERT_TRUE(untilRunning(game));
    EXPECT_EQ(game->lives, 2);
}

TEST_F(LifeCycleTest, TheStarLookLastsTwoToThreeSecondsAfterARestart) {
    GameScene* game = buildLevel();
    ASSERT_NE(game, nullptr);
    dieAndWait(game);
    EXPECT_EQ(Utils::sharedUtils()->playerLook, Player::kLookStar);
    const double restarted = Utils::hiresTime();
    // The limit of 400 steps is well above the three seconds expected, so a look that never ends
    // fails here instead of looping on. The upper bound below leaves a tenth of a second of slack.
    ASSERT_TRUE(
        stepUntil([] { return Utils::sharedUtils()->playerLook == Player::kLookDefault; }, 400));
    const double lasted = Utils::hiresTime() - restarted;
    EXPECT_GE(lasted, 2.0);
    EXPECT_LE(lasted, 3.1);
}

TEST_F(LifeCycleTest, ProjectilesInFlightVanishAtARestartAndOtherActorsStay) {
    GameScene* game = buildLevel();
    ASSERT_NE(game, nullptr);
    // Both actors use the same picture and differ in kind, so the kind decides which one is
    // removed.
    Actor* thrown = Actor::createActor(ActorKind::Projectile, "coins_1.png");
    Actor* stays = Actor::createActor(ActorKind::CoinPickup, "coins_1.png");
    ASSERT_NE(thrown, nullptr);
    ASSERT_NE(stays, nullptr);
    // Keeps the projectile alive once the map lets go of it, so that its parent can still be read.
    engine::RefPtr<Actor> keepThrown(thrown);
    thrown->setPosition(cell(10, 6));
    stays->setPosition(cell(11, 6));
    game->map->addChild(thrown);
    game->map->addChild(stays);
    dieAndWait(game);
    stepSeconds(0.2);
    EXPECT_EQ(thrown->getParent(), nullptr);
    EXPECT_EQ(stays->getParent(), game->map);
}

TEST_F(LifeCycleTest, TheLastLifeOpensTheReviveOfferWithNothingStored) {
    GameScene* game = buildLevel();
    ASSERT_NE(game, nullptr);
    game->lives = 1;
    dieAndWait(game);
    EXPECT_EQ(game->lives, 0);
    EXPECT_EQ(stored(SavedKeys::SAVED_LIVES), 0);
    EXPECT_EQ(icons(game), (std::vector<bool>{false, false, false}));
    ASSERT_NE(seam(game).reviveAlert, nullptr);
    EXPECT_EQ(seam(game).reviveAlert->getParent(), game);
    EXPECT_EQ(seam(game).reviveAlert->getLocalZOrder(), GameScene::kPopupZ);
    // The two rows are the coin offers; a video row is added between them when a video is ready.
    EXPECT_EQ(seam(game).reviveAlert->rows.size(), 2u) << "no video is ready";
    stepSeconds(1.0);
    EXPECT_TRUE(game->paused) << "the level stays stopped under the offer";
}

TEST_F(LifeCycleTest, CoinRevivesRestartWithTheirLivesAndTheCoinsLeft) {
    // Each case names the purse, the row pressed and the result: 500 coins on row 0 buy one life
    // and leave 0, while 1200 on row 1 buy three for 1000 and leave 200.
    struct Case {
        const char* name;
        int coins;
        size_t row;
        int lives;
        int coinsLeft;
    };
    const Case cases[] = {
        {"one_life_for_exactly_500", 500, 0, 1, 0},
        {"three_lives_for_1000", 1200, 1, 3, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeInt(SavedKeys::SAVED_COINS, c.coins);
        GameScene* game = buildLevel();
        ASSERT_NE(game, nullptr);
        game->lives = 1;
        dieAndWait(game);
        ASSERT_NE(seam(game).reviveAlert, nullptr);
        ReviveAlert* offer = seam(game).reviveAlert;
        // The scene forgets the offer as soon as a row is pressed, while the popup itself is still
        // sliding out. This reference keeps it valid for the parent check after the restart.
        engine::RefPtr<ReviveAlert> keep(offer);
        stepSeconds(0.6);
        pastClickGuard();
        press(offer->rows.at(c.row));
        EXPECT_EQ(seam(game).reviveAlert, nullptr);
        EXPECT_EQ(game->lives, c.lives);
        EXPECT_EQ(game->coins, c.coinsLeft);
        EXPECT_EQ(game->hud().coinLabel()->getString(), std::to_string(c.coinsLeft));
        ASSERT_TRUE(untilRunning(game));
        EXPECT_EQ(offer->getParent(), nullptr) << "the offer slid away";
        // The third icon is lit with three lives and dark with one, so this covers both cases.
        EXPECT_EQ(icons(game)[2], c.lives == 3);
        pastClickGuard();
    }
}

TEST_F(LifeCycleTest, TheThreeLifeRowWithOnly500CoinsLeavesTheOfferUp) {
    storeInt(SavedKeys::SAVED_COINS, 500);
    GameScene* game = buildLevel();
    ASSERT_NE(game, nullptr);
    game->lives = 1;
    dieAndWait(game);
    stepSeconds(0.6);
    pastClickGuard();
    // Row 1 costs 1000 and the purse holds 500, so the press must change nothing: offer, pause and
    // coins stay.
    press(seam(game).reviveAlert->rows.at(1));
    EXPECT_NE(seam(game).reviveAlert, nullptr);
    EXPECT_TRUE(game->paused);
    EXPECT_EQ(stored(SavedKeys::SAVED_COINS), 500);
}

TEST_F(LifeCycleTest, GivingUpPushesTheLostResultsOverThePausedLevel) {
    for (const bool backdrop : {false, true}) {
        SCOPED_TRACE(backdrop ? "backdrop" : "give_up");
        // Both passes share one fixture, so the first pass's entry would otherwise be counted in
        // the second.
        results_.clear();
        GameScene* game = buildLevel();
        ASSERT_NE(game, nullptr);
        engine::Scene* level = runningScene();
        const size_t stacked = director()->getSceneStackSize();
        game->lives = 1;
        dieAndWait(game);
        stepSeconds(0.6);
        pastClickGuard();
        if (backdrop) {
            tap(10.0f, 10.0f);
        } else {
            press(seam(game).reviveAlert->mainButton);
        }
        press(seam(game).reviveAlert->mainButton); // a second press within the click delay
        // Exactly one entry proves that the second press was dropped; had it counted, the results
        // would have been pushed twice.
        EXPECT_EQ(results_, (std::vector<std::pair<int, int>>{{0, 0}}));
        ASSERT_TRUE(stepUntilNoTransition());
        EXPECT_EQ(runningScene(), results_scene_);
        EXPECT_EQ(director()->getSceneStackSize(), stacked + 1) << "the level stays underneath";
        EXPECT_TRUE(game->paused);
        EXPECT_EQ(game->getParent(), level);
    }
}

TEST_F(LifeCycleTest, AVideoReviveRestartsWithNoLivesAndTheNextDeathStoresMinusOne) {
    GameScene* game = lastLifeLostWithAVideoLoaded();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(seam(game).reviveAlert, nullptr);
    ASSERT_EQ(seam(game).reviveAlert->rows.size(), 3u);
    // Index 1 is the video row here, but the three-life coin row when the offer has two rows, so
    // the type is checked before pressing.
    EXPECT_EQ(seam(game).reviveAlert->rows[1]->number(ShopKey::kType), ShopReviveByVideo);
    stepSeconds(0.6);
    pastClickGuard();
    press(seam(game).reviveAlert->rows[1]);
    EXPECT_EQ(seam(game).reviveAlert, nullptr);
    ASSERT_NE(seam(game).loadingLabel, nullptr);
    EXPECT_EQ(seam(game).loadingLabel->getString(), "Loading ...");
    EXPECT_EQ(activity_->ads().showing(), SimulatedAdNetwork::Showing::Video);
    ASSERT_NE(find<AdOverlay>(), nullptr) << "the sponsored video covers the level";

    // Watched to the end, the network reports the reward through the activity's entry point.
    ASSERT_TRUE(stepUntil([game] { return seam(game).loadingLabel == nullptr; },
                          static_cast<int>(SimulatedAdNetwork::kVideoSeconds * 60) + 30));
    EXPECT_EQ(find<AdOverlay>(), nullptr);
    // The video buys another try without adding a life, so the hero plays on with 0.
    EXPECT_EQ(game->lives, 0);
    EXPECT_EQ(stored(SavedKeys::SAVED_LIVES), 0);
    ASSERT_TRUE(untilRunning(game));
    EXPECT_TRUE(results_.empty());

    dieAndWait(game);
    // Counting goes on below zero, 0 to -1, and the offer must still open, so a test for exactly
    // zero lives would not be enough.
    EXPECT_EQ(game->lives, -1);
    EXPECT_EQ(stored(SavedKeys::SAVED_LIVES), -1);
    ASSERT_NE(seam(game).reviveAlert, nullptr);
    EXPECT_EQ(icons(game), (std::vector<bool>{false, false, false}));
}

TEST_F(LifeCycleTest, AVideoClosedEarlyLeadsToTheLostResults) {
    GameScene* game = lastLifeLostWithAVideoLoaded();
    ASSERT_NE(game, nullptr);
    stepSeconds(0.6);
    pastClickGuard();
    press(seam(game).reviveAlert->rows[1]);
    step();
    ASSERT_NE(find<AdOverlay>(), nullptr);
    tap(100.0f, 100.0f); // the player taps the video away before its end
    EXPECT_EQ(seam(game).loadingLabel, nullptr);
    // Same outcome as giving up: one lost result, with no second offer.
    EXPECT_EQ(results_, (std::vector<std::pair<int, int>>{{0, 0}}));
}

TEST_F(LifeCycleTest, AVideoThatWentStaleReopensTheOfferWithoutItsVideoRow) {
    GameScene* game = buildLevel();
    ASSERT_NE(game, nullptr);
    // Reports a video as ready straight to the handler while the network stays in mode None. The
    // offer gets its third row, but there is no replacement to load once this one is stale.
    AdsHandler::getShared()->rewardedVideoMsg(1);
    game->lives = 1;
    dieAndWait(game);
    ASSERT_EQ(seam(game).reviveAlert->rows.size(), 3u);
    stepSeconds(0.6);
    engine::Clock::advance(301.0); // the offer stayed up past the video's freshness
    // The jump of 301 seconds also ends the click delay, so no separate step past it is needed.
    press(seam(game).reviveAlert->rows[1]);
    ASSERT_NE(seam(game).reviveAlert, nullptr) << "something to press, not a dead end";
    EXPECT_EQ(seam(game).reviveAlert->rows.size(), 2u);
    EXPECT_EQ(seam(game).loadingLabel, nullptr);
    EXPECT_TRUE(game->paused);
    EXPECT_EQ(activity_->ads().showing(), SimulatedAdNetwork::Showing::Nothing);
}

TEST_F(LifeCycleTest, BackOpensThePausePopupAndBackAgainClosesIt) {
    GameScene* game = buildLevel();
    ASSERT_NE(game, nullptr);
    key(6);
    ASSERT_NE(seam(game).pauseAlert, nullptr);
    PauseAlert* popup = seam(game).pauseAlert;
    engine::RefPtr<PauseAlert> keep(popup);
    EXPECT_EQ(popup->getParent(), game);
    EXPECT_EQ(popup->getLocalZOrder(), GameScene::kPopupZ);
    EXPECT_TRUE(game->paused);
    // Three frames are about 0.05 seconds at 60 a second, still inside the click delay; the 0.2
    // seconds stepped further down are past it.
    step(3);
    key(6); // within the click delay: the popup stays and so does the pause
    EXPECT_EQ(seam(game).pauseAlert, popup);
    EXPECT_TRUE(game->paused);
    stepSeconds(0.2);
    key(6);
    EXPECT_EQ(seam(game).pauseAlert, nullptr);
    EXPECT_FALSE(game->paused);
    stepSeconds(0.3);
    // The scene's pointer is cleared at once, but the popup leaves the tree a little later, hence
    // the extra frames and the reference held above.
    EXPECT_EQ(popup->getParent(), nullptr);
}

TEST_F(LifeCycleTest, APauseWithinTheClickDelayIsDroppedAndNoPauseInterruptsADeath) {
    GameScene* game = buildLevel();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(Utils::clickDelayer());                // a button was pressed just now
    game->menuPressed(nullptr, GameScene::kPauseCode); // the application went to the background
    EXPECT_FALSE(game->paused);
    EXPECT_EQ(seam(game).pauseAlert, nullptr);

    // With the click delay over, the refusal that follows can come from the death alone.
    pastClickGuard();
    game->lostLife();
    game->menuPressed(nullptr, GameScene::kPauseCode);
    EXPECT_EQ(seam(game).pauseAlert, nullptr) << "the death goes on to its restart";
    ASSERT_TRUE(untilRunning(game));
    EXPECT_EQ(game->lives, 2);
}

TEST_F(LifeCycleTest, ContinueResumesTheLevelAndTheTimerRunsAgain) {
    GameScene* game = buildLevel();
    ASSERT_NE(game, nullptr);
    pastClickGuard();
    press(game->hud().pauseButton());
    ASSERT_NE(seam(game).pauseAlert, nullptr);
    const float stopped = game->timeLeft;
    stepSeconds(1.0);
    EXPECT_FLOAT_EQ(game->timeLeft, stopped);
    // The second of stepped frames has already ended the click delay started by the pause button.
    press(seam(game).pauseAlert->mainButton);
    EXPECT_FALSE(game->paused);
    stepSeconds(0.5);
    EXPECT_LT(game->timeLeft, stopped);
}

} // namespace
} // namespace tolvane::test
