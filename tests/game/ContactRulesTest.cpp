// What happens when the hero touches something: floors, deadly zones, enemies and bosses,
// items and power-ups, platforms, conveyors and the exit.
#include "engine/action/Action.h"
#include "engine/input/EventKeyboard.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "game/ProjectileBehaviour.h"
#include "services/SavedKeys.h"
#include "tests/game/GameSceneTestBase.h"
#include "tests/game/GameSceneTestSeam.h"
#include "tests/support/TestSceneRouter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tolvane::test {
namespace {

using Key = engine::EventKeyboard::KeyCode;
namespace T = RecordType;

class ContactRulesTest : public GameSceneTestBase {
protected:
    TestSceneRouter router_;
    void SetUp() override {
        GameSceneTestBase::SetUp();
        Utils::setAnalyticsBridge(&analytics_);
        router_.results = [this](int won, int stars) {
            results_.push_back({won, stars});
            return engine::Scene::create();
        };
    }
    void TearDown() override {
        Utils::setAnalyticsBridge(nullptr);
        GameSceneTestBase::TearDown();
    }

    // Ground at line 10 across the map and the hero falling onto it at column 3.
    GameScene* buildOnGround(std::vector<LevelRecord> more = {}) {
        std::vector<LevelRecord> records{rec(T::FloorLow, 0, 10, 29, 10), rec(T::HeroStart, 3, 9)};
        records.insert(records.end(), more.begin(), more.end());
        GameScene* game = buildWith(records);
        if (game) {
            step(30);
            EXPECT_TRUE(stepUntil([game] { return seam(game).resting; }, 240));
        }
        return game;
    }
    Actor* only(GameScene* game, int type) {
        auto actors = actorsOfType(game, type);
        EXPECT_EQ(actors.size(), 1u) << "record type " << type;
        return actors.empty() ? nullptr : actors[0];
    }
    // Events of this name sent so far, with their parameters.
    std::vector<std::map<std::string, std::string>> events(const std::string& name) const {
        std::vector<std::map<std::string, std::string>> out;
        for (const auto& [event, params] : analytics_.events) {
            if (event == name) {
                out.push_back(params);
            }
        }
        return out;
    }
    static int64_t now() { return static_cast<int64_t>(Utils::lowresTime()); }

    RecordingAnalytics analytics_;
    // The arguments of one call to the results factory.
    struct Result {
        int won, stars;
    };
    // Grows by one entry for each results scene the game asks for, so an empty list shows that the
    // level has not ended.
    std::vector<Result> results_;
};

// A floor one line above the ground: walking under it the hero's head passes into it (its
// bottom is above his lower part); he jumps up through it and lands on it from above.
TEST_F(ContactRulesTest, JumpingUpThroughAFloorPassesAndLandingOnItHolds) {
    GameScene* game = buildOnGround({rec(T::FloorLow, 6, 9, 12, 9)});
    ASSERT_NE(game, nullptr);
    const float groundY = game->player->getPositionY();
    game->player->setPositionX(8.5f * kTile);
    step(5);
    EXPECT_NEAR(game->player->getPositionY(), groundY, 1.0f) << "under the floor, on the ground";
    key(Key::KEY_SPACE);
    step(20);
    EXPECT_TRUE(stepUntil([game] { return seam(game).resting; }, 240));
    EXPECT_NEAR(game->player->getPositionY(), groundY + kTile, 2.0f) << "on the upper floor";
}

// The one-way rule itself: the floor holds while its bottom is not above the hero's y minus
// 0.6 of his height.
TEST_F(ContactRulesTest, FloorHoldsOnlyBelowSixTenthsOfTheHeroesHeight) {
    GameScene* game = buildOnGround();
    ASSERT_NE(game, nullptr);
    auto floors = bodiesOfCategory(game, PhysicsCategory::Floor);
    ASSERT_EQ(floors.size(), 1u);
    engine::Node* floor = floors[0];
    const float h = game->player->getContentSize().height;
    const float bottom = floor->getPositionY();
    game->player->setPositionY(bottom + 0.6f * h);
    EXPECT_TRUE(game->contacts().floorContact(floor));
    game->player->setPositionY(bottom + 0.6f * h - 1.0f);
    EXPECT_FALSE(game->contacts().floorContact(floor));
}

TEST_F(ContactRulesTest, DeadlyZoneKillsEvenTheStar) {
    // The deadly strip takes the place of the ground here. buildOnGround would not do, since it
    // waits for the hero to come to rest.
    GameScene* game = buildWith({rec(T::DeadlyStrip, 0, 10, 29, 10), rec(T::HeroStart, 3, 8)});
    ASSERT_NE(game, nullptr);
    // The star protects him from a projectile and from Wyssa in the tests below, so wearing it
    // here shows that a deadly zone does not ask about protection.
    game->player->changeAnims(Player::kLookStar);
    EXPECT_TRUE(stepUntil([game] { return game->player->currentAnim == AnimSlot::Death; }, 240));
    const auto deaths = events("LevelGameOver77");
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0].at("value"), "die");
    EXPECT_EQ(deaths[0].at("curlev"), "77");
    // The time is reported in whole seconds with the fraction cut off, so 41.9 seconds left would
    // be sent as "41".
    EXPECT_EQ(deaths[0].at("time"), std::to_string(static_cast<int>(game->timeLeft)));
}

// The helmet: the enemy stays, the hero blinks for two seconds and then is back in the
// default look (which ends the helmet).
TEST_F(ContactRulesTest, VikingHelmetSavesOnceThenTheDefaultLookReturns) {
    GameScene* game = buildOnGround({rec(T::EnemyFrog, 10, 10)});
    ASSERT_NE(game, nullptr);
    Actor* frog = only(game, T::EnemyFrog);
    ASSERT_NE(frog, nullptr);
    game->player->changeAnims(Player::kLookViking);
    game->falling = false;
    EXPECT_FALSE(game->contacts().actorContact(frog));
    EXPECT_EQ(game->player->currentAnim, AnimSlot::Stand);
    EXPECT_TRUE(events("LevelGameOver77").empty());
    EXPECT_EQ(frog->hitPoints, 1);
    EXPECT_EQ(game->blinkUntil, now() + 2);
    stepSeconds(1.1); // the last two whole seconds blink
    EXPECT_NE(game->player->getActionByTag(GameScene::kBlinkTag), nullptr);
    stepSeconds(2.0);
    EXPECT_EQ(Utils::sharedUtils()->playerLook, Player::kLookDefault);
    // Without the helmet the same touch kills, naming the enemy's record type.
    EXPECT_FALSE(game->contacts().actorContact(frog));
    EXPECT_EQ(game->player->currentAnim, AnimSlot::Death);
    ASSERT_EQ(events("LevelGameOver77").size(), 1u);
    EXPECT_EQ(events("LevelGameOver77")[0].at("value"), "40");
}

TEST_F(ContactRulesTest, BossLabelCountsDownItsHitPointsInColour) {
    GameScene* game = buildOnGround({rec(T::BossBrakk, 10, 10), rec(T::ExitFlag, 20, 10)});
    ASSERT_NE(game, nullptr);
    Actor* boss = only(game, T::BossBrakk);
    ASSERT_NE(boss, nullptr);
    ASSERT_FALSE(game->exitFlag->isVisible());
    const engine::Color4B white{255, 255, 255, 255};
    const engine::Color4B yellow{255, 255, 0, 255};
    const engine::Color4B red{255, 0, 0, 255};
    struct Seen {
        int hitPoints;
        engine::Color4B colour;
    };
    const Seen expected[] = {{11, white}, {10, white}, {9, white}, {8, white},
                             {7, white},  {6, white},  {5, white}, {4, white},
                             {3, yellow}, {2, yellow}, {1, red}};
    for (const Seen& seen : expected) {
        game->falling = true;
        boss->currentAnim = AnimSlot::Walk; // the hit animation is over
        EXPECT_FALSE(game->contacts().actorContact(boss));
        EXPECT_EQ(boss->hitPoints, seen.hitPoints);
        EXPECT_EQ(game->hud().bossLabel()->getString(), "+" + std::to_string(seen.hitPoints));
        EXPECT_EQ(game->hud().bossLabel()->getTextColor(), seen.colour) << seen.hitPoints;
        EXPECT_EQ(boss->step, 98);
        EXPECT_NEAR(boss->stepTimer, boss->getAnimDuration(AnimSlot::Hit) - 0.3f, 1e-4f);
        EXPECT_TRUE(game->hud().bossHead()->isVisible());
    }
    boss->currentAnim = AnimSlot::Walk;
    game->contacts().actorContact(boss);
    EXPECT_EQ(boss->hitPoints, 0);
    EXPECT_EQ(boss->currentAnim, AnimSlot::Death);
    EXPECT_FALSE(game->hud().bossHead()->isVisible());
    EXPECT_TRUE(game->exitFlag->isVisible());
    EXPECT_EQ(played("sfx_enemy_kill.mp3"), 12u);
    EXPECT_TRUE(events("LevelGameOver77").empty());
}

// A stomped enemy with hit points left is out of reach during its hit animation, then back.
// Falling onto a one-hit enemy stomps it: it plays its death, then fades out over 0.3 s and
// is gone from the level; the hero lives on.
TEST_F(ContactRulesTest, AStompedOneHitEnemyDiesFadesAndIsRemoved) {
    // The frog keeps still on a path of one cell, under the hero's start.
    GameScene* game = buildWith(
        {rec(T::FloorLow, 0, 10, 29, 10), rec(T::HeroStart, 8, 5), rec(T::EnemyFrog, 8, 9, 8, 9)});
    ASSERT_NE(game, nullptr);
    engine::RefPtr<Actor> frog(only(game, T::EnemyFrog));
    ASSERT_NE(frog, nullptr);
    ASSERT_EQ(frog->hitPoints, 1);
    ASSERT_TRUE(stepUntil([&] { return frog->currentAnim == AnimSlot::Death; }, 240));
    EXPECT_EQ(frog->hitPoints, 0);
    EXPECT_EQ(played("sfx_enemy_kill.mp3"), 1u);
    EXPECT_NE(game->player->currentAnim, AnimSlot::Death);
    EXPECT_EQ(game->lives, 3);
    const double death = frog->getAnimDuration(AnimSlot::Death);
    stepSeconds(death - 0.05);
    EXPECT_EQ(frog->getOpacity(), 255) << "not fading while it dies";
    stepSeconds(0.05 + 0.15);
    EXPECT_NEAR(frog->getOpacity(), 128, 20) << "half faded";
    EXPECT_NE(frog->getParent(), nullptr);
    stepSeconds(0.2);
    EXPECT_EQ(frog->getParent(), nullptr);
}

TEST_F(ContactRulesTest, HitEnemyStepsOutOfCollisionsForItsHitAnimation) {
    GameScene* game = buildOnGround({rec(T::EnemyTuffle, 10, 10)});
    ASSERT_NE(game, nullptr);
    Actor* tuffle = only(game, T::EnemyTuffle);
    ASSERT_NE(tuffle, nullptr);
    const engine::Vec2 offset = tuffle->getPhysicsBody()->getPositionOffset();
    game->falling = true;
    game->contacts().actorContact(tuffle);
    EXPECT_EQ(tuffle->hitPoints, 2);
    EXPECT_EQ(tuffle->currentAnim, AnimSlot::Hit);
    EXPECT_NE(tuffle->getPhysicsBody()->getPositionOffset(), offset);
    stepSeconds(tuffle->getAnimDuration(AnimSlot::Hit) + 0.1);
    EXPECT_EQ(tuffle->getPhysicsBody()->getPositionOffset(), offset);
    EXPECT_EQ(tuffle->currentAnim, AnimSlot::Walk);
}

TEST_F(ContactRulesTest, GuardedPosesCannotBeStomped) {
    struct Case {
        int type;
        int pose;
        bool stomped;
    };
    const Case cases[] = {
        {T::EnemyFrog, AnimSlot::Alarm, false}, {T::EnemyFrog, AnimSlot::Special, true},
        {T::BossMebbin, AnimSlot::Alarm, true}, {T::BossMebbin, AnimSlot::Special, false},
        {T::EnemyWyssa, AnimSlot::Walk, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " pose " << c.pose);
        GameScene* game = buildOnGround({rec(c.type, 10, 10)});
        ASSERT_NE(game, nullptr);
        Actor* enemy = only(game, c.type);
        ASSERT_NE(enemy, nullptr);
        const int hitPoints = enemy->hitPoints;
        enemy->currentAnim = c.pose;
        game->falling = true;
        game->contacts().actorContact(enemy);
        EXPECT_EQ(enemy->hitPoints < hitPoints, c.stomped);
        EXPECT_EQ(game->player->currentAnim == AnimSlot::Death, !c.stomped);
    }
}

TEST_F(ContactRulesTest, WyssaThrowsAFallingHeroBackUp) {
    GameScene* game = buildOnGround({rec(T::EnemyWyssa, 10, 10)});
    ASSERT_NE(game, nullptr);
    Actor* wyssa = only(game, T::EnemyWyssa);
    ASSERT_NE(wyssa, nullptr);
    game->player->changeAnims(Player::kLookStar);
    game->falling = true;
    EXPECT_FALSE(game->contacts().actorContact(wyssa)) << "protected: no death, no collision";
    EXPECT_FLOAT_EQ(game->player->getPhysicsBody()->getVelocity().y, 384.0f);
    game->player->changeAnims(Player::kLookDefault);
    EXPECT_TRUE(game->contacts().actorContact(wyssa));
    ASSERT_EQ(events("LevelGameOver77").size(), 1u);
    EXPECT_EQ(events("LevelGameOver77")[0].at("value"), "wyssa");
}

struct StarCase {
    const char* what;
    float timeLeft;
    bool takeChest;
    bool levelHasChest;
    int stars;
    int maxLevelBefore; // saved_max_level when the flag is touched
};

TEST_F(ContactRulesTest, LevelWonWithItsStarsSavesAndReports) {
    // Most stars first: each case starts from no stars stored, whatever the one before won.
    const StarCase cases[] = {
        {"within time, no chest in the level", 10.0f, false, false, 3, 5},
        {"over time with a chest left", -1.0f, false, true, 1, 5},
        {"over time, chest taken", -1.0f, true, true, 2, 5},
        {"within time, chest left", 0.0f, false, true, 2, 5},
        {"an earlier level won after a later one", 10.0f, false, false, 3, kTestLevel + 3},
    };
    char starsKey[40];
    std::snprintf(starsKey, sizeof starsKey, SavedKeys::SAVED_LEVEL_STARS_FORMAT, kTestLevel);
    for (const StarCase& c : cases) {
        SCOPED_TRACE(c.what);
        results_.clear();
        analytics_.events.clear();
        // Not setStarsForLevel(level, 0): it keeps the higher number stored.
        engine::UserDefault::getInstance()->deleteValueForKey(starsKey);
        engine::UserDefault::getInstance()->setIntegerForKey(SavedKeys::SAVED_MAX_LEVEL,
                                                             c.maxLevelBefore);
        std::vector<LevelRecord> more{rec(T::ExitFlag, 20, 9)};
        if (c.levelHasChest) {
            more.push_back(rec(T::Chest, 12, 9, 0, 0, 40));
        }
        GameScene* game = buildOnGround(more);
        ASSERT_NE(game, nullptr);
        if (c.takeChest) {
            game->contacts().actorContact(only(game, T::Chest));
        }
        game->timeLeft = c.timeLeft;
        game->player->setPositionX(15.0f * kTile);
        EXPECT_FALSE(game->contacts().actorContact(game->exitFlag));
        EXPECT_EQ(game->player->getPosition(), game->startPos);
        EXPECT_EQ(Utils::getStarsForLevel(kTestLevel), c.stars);
        auto* store = engine::UserDefault::getInstance();
        // The larger of the stored value and the level won.
        EXPECT_EQ(store->getIntegerForKey(SavedKeys::SAVED_MAX_LEVEL, 0),
                  std::max(c.maxLevelBefore, kTestLevel));
        EXPECT_EQ(store->getIntegerForKey(SavedKeys::SAVED_COINS, -1), game->coins);
        const auto wins = events("LevelSuccess77");
        ASSERT_EQ(wins.size(), 1u);
        EXPECT_EQ(wins[0].at("stars"), std::to_string(c.stars));
        EXPECT_EQ(wins[0].at("maxlev"), std::to_string(c.maxLevelBefore))
            << "as it was when the flag was touched";
        ASSERT_EQ(results_.size(), 1u);
        EXPECT_EQ(results_[0].won, 1);
        EXPECT_EQ(results_[0].stars, c.stars);
        stepUntilNoTransition();
        director()->popScene();
        step();
    }
}

// Every record-29 item must be collected before the flag lets the level end; the HUD counts
// them down and goes away at 0.
TEST_F(ContactRulesTest, FlagWaitsForEveryCountedItem) {
    GameScene* game =
        buildOnGround({rec(T::Coin, 8, 9), rec(T::Coin, 9, 9), rec(T::ExitFlag, 20, 9)});
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->coinTotal, 2);
    ASSERT_NE(game->hud().itemsLeftLabel(), nullptr);
    EXPECT_TRUE(game->hud().itemsLeftLabel()->isVisible());
    EXPECT_EQ(game->hud().itemsLeftLabel()->getString(), "2");
    game->contacts().actorContact(game->exitFlag);
    EXPECT_TRUE(results_.empty());
    EXPECT_TRUE(events("LevelSuccess77").empty());

    auto coins = actorsOfType(game, T::Coin);
    ASSERT_EQ(coins.size(), 2u);
    game->contacts().actorContact(coins[0]);
    EXPECT_EQ(game->coinTotal, 1);
    EXPECT_EQ(game->hud().itemsLeftLabel()->getString(), "1");
    EXPECT_EQ(game->coins, 0) << "these items are worth no coins";
    game->contacts().actorContact(coins[1]);
    EXPECT_EQ(game->coinTotal, 0);
    EXPECT_FALSE(game->hud().itemsLeftLabel()->isVisible());
    EXPECT_EQ(played("sfx_key.mp3"), 2u);
    EXPECT_TRUE(actorsOfType(game, T::Coin).empty());
    game->contacts().actorContact(game->exitFlag);
    EXPECT_EQ(results_.size(), 1u);
}

TEST_F(ContactRulesTest, LevelWithoutCountedItemsShowsNoCounter) {
    GameScene* game = buildOnGround({rec(T::ExitFlag, 20, 9)});
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->hud().itemsLeftLabel() == nullptr ||
                !game->hud().itemsLeftLabel()->isVisible());
}

TEST_F(ContactRulesTest, PowerUpsGiveTheirLookAndTimeOnce) {
    struct Case {
        int type;
        int look;
        int64_t seconds; // 0: no timer
    };
    const Case cases[] = {{T::VikingHelmet, Player::kLookViking, 0},
                          {T::Star, Player::kLookStar, 5},
                          {T::SportOutfit, Player::kLookSport, 10},
                          {T::TrendyTrousers, Player::kLookTrendy, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        GameScene* game = buildOnGround({rec(c.type, 10, 9), rec(c.type, 12, 9)});
        ASSERT_NE(game, nullptr);
        auto items = actorsOfType(game, c.type);
        ASSERT_EQ(items.size(), 2u);
        EXPECT_FALSE(game->contacts().actorContact(items[0]));
        EXPECT_EQ(Utils::sharedUtils()->playerLook, c.look);
        EXPECT_EQ(items[0]->currentAnim, AnimSlot::ItemTaken);
        EXPECT_EQ(game->blinkUntil, c.seconds ? now() + c.seconds : 0);
        // The same power-up while wearing it stays where it is.
        EXPECT_FALSE(game->contacts().actorContact(items[1]));
        EXPECT_EQ(items[1]->currentAnim, AnimSlot::Stand);
        EXPECT_EQ(played("sfx_shield.mp3"), 1u);
        stepSeconds(items[0]->getAnimDuration(AnimSlot::ItemTaken) + 0.4);
        EXPECT_EQ(actorsOfType(game, c.type).size(), 1u) << "the taken one faded away";
        audio_->clear();
    }
}

TEST_F(ContactRulesTest, BurgerAtThreeLivesIsEatenAndLeavesThree) {
    GameScene* game = buildOnGround({rec(T::Burger, 10, 9), rec(T::Burger, 11, 9)});
    ASSERT_NE(game, nullptr);
    auto burgers = actorsOfType(game, T::Burger);
    ASSERT_EQ(burgers.size(), 2u);
    game->contacts().actorContact(burgers[0]);
    EXPECT_EQ(game->lives, 3);
    EXPECT_EQ(actorsOfType(game, T::Burger).size(), 1u);
    game->lives = 1;
    game->hud().lifeIcons()[1]->setVisible(false);
    game->hud().lifeIcons()[2]->setVisible(false);
    game->contacts().actorContact(burgers[1]);
    EXPECT_EQ(game->lives, 2);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(SavedKeys::SAVED_LIVES, 0), 2);
    EXPECT_TRUE(game->hud().lifeIcons()[1]->isVisible());
    EXPECT_FALSE(game->hud().lifeIcons()[2]->isVisible());
    EXPECT_EQ(played("sfx_cookie.mp3"), 2u);
}

TEST_F(ContactRulesTest, TreasureAddsItsCoinsAndTheChestCounts) {
    GameScene* game =
        buildOnGround({rec(T::Chest, 10, 9, 0, 0, 40), rec(T::CoinBag, 11, 9, 0, 0, 15)});
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->chestTotal, 1);
    game->contacts().actorContact(only(game, T::CoinBag));
    EXPECT_EQ(game->chestTotal, 1);
    game->contacts().actorContact(only(game, T::Chest));
    EXPECT_EQ(game->chestTotal, 0);
    EXPECT_EQ(game->coins, 55);
    EXPECT_EQ(game->hud().coinLabel()->getString(), "55");
    // On the disk, as a game that ends now leaves it.
    engine::UserDefault::destroyInstance();
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(SavedKeys::SAVED_COINS, 0), 55);
}

TEST_F(ContactRulesTest, HazardsKillWhileActiveAndAreSolid) {
    GameScene* game = buildOnGround({rec(T::BambooWall, 10, 9), rec(T::Spikes, 12, 9)});
    ASSERT_NE(game, nullptr);
    Actor* wall = only(game, T::BambooWall);
    Actor* spikes = only(game, T::Spikes);
    ASSERT_TRUE(wall && spikes);
    // The hazards' own cycles switch them; the rule reads the state they are in.
    wall->active = 0;
    spikes->active = 1;
    EXPECT_FALSE(game->contacts().actorContact(wall)) << "an inactive hazard lets the hero pass";
    game->player->changeAnims(Player::kLookViking);
    EXPECT_FALSE(game->contacts().actorContact(spikes)) << "the helmet: no death and no collision";
    EXPECT_EQ(game->player->currentAnim, AnimSlot::Stand);
    game->player->changeAnims(Player::kLookDefault);
    EXPECT_TRUE(game->contacts().actorContact(spikes));
    EXPECT_EQ(game->player->currentAnim, AnimSlot::Death);
    ASSERT_EQ(events("LevelGameOver77").size(), 1u);
    EXPECT_EQ(events("LevelGameOver77")[0].at("value"), "85");
}

TEST_F(ContactRulesTest, CheckpointMovesTheRestartAndOnlyTheLastOneIsLit) {
    GameScene* game = buildOnGround({rec(T::Checkpoint, 8, 9), rec(T::Checkpoint, 14, 9)});
    ASSERT_NE(game, nullptr);
    auto fries = actorsOfType(game, T::Checkpoint);
    ASSERT_EQ(fries.size(), 2u);
    game->contacts().actorContact(fries[0]);
    EXPECT_EQ(game->checkpointPos, fries[0]->getPosition() + engine::Vec2(0.0f, 40.0f));
    EXPECT_EQ(fries[0]->currentAnim, AnimSlot::ItemTaken);
    stepSeconds(fries[0]->getAnimDuration(AnimSlot::ItemTaken) + 0.1);
    EXPECT_EQ(fries[0]->currentAnim, AnimSlot::Walk);
    game->contacts().actorContact(fries[1]);
    EXPECT_EQ(fries[0]->currentAnim, AnimSlot::Stand);
    EXPECT_EQ(game->checkpointPos, fries[1]->getPosition() + engine::Vec2(0.0f, 40.0f));
}

TEST_F(ContactRulesTest, SuperjumpShoesLaunchAFallingHeroAndAreSolidOtherwise) {
    GameScene* game = buildOnGround({rec(T::SuperjumpShoes, 10, 10)});
    ASSERT_NE(game, nullptr);
    Actor* shoes = only(game, T::SuperjumpShoes);
    ASSERT_NE(shoes, nullptr);
    game->falling = false;
    EXPECT_TRUE(game->contacts().actorContact(shoes));
    game->falling = true;
    EXPECT_FALSE(game->contacts().actorContact(shoes));
    EXPECT_FLOAT_EQ(game->player->getPhysicsBody()->getVelocity().y, 960.0f);
    EXPECT_EQ(played("sfx_superjump.mp3"), 1u);
}

// The hero falls onto a platform: it catches him, he rides it 65 above its centre with his
// body carried, and the contact point's offset stays inside carrierRange.
TEST_F(ContactRulesTest, FallingOntoAPlatformRidesIt) {
    GameScene* game = buildWith({rec(T::FloorLow, 0, 10, 29, 10), rec(T::HeroStart, 8, 5),
                                 rec(T::PlatformTrack, 8, 8, 8, 8)});
    ASSERT_NE(game, nullptr);
    Actor* platform = only(game, T::PlatformTrack);
    ASSERT_NE(platform, nullptr);
    // The ride begins in the contact, so the steps run until the platform has become the carrier.
    ASSERT_TRUE(stepUntil([game] { return game->carrier != nullptr; }, 240));
    EXPECT_EQ(game->carrier, platform);
    EXPECT_FLOAT_EQ(game->carrierOffset.y, 65.0f);
    EXPECT_LT(std::fabs(game->carrierOffset.x), game->carrierRange);
    // The body is checked one step after the contact. From then on it is not dynamic, so gravity
    // cannot pull him off while the platform carries him.
    step();
    EXPECT_FALSE(game->player->getPhysicsBody()->isDynamic());
    // Time for the move that settles him into place at carrierOffset from the platform.
    stepSeconds(0.3);
    // The settling move starts from where the contact found him; the rest of that physics
    // step may still have moved him a little.
    EXPECT_NEAR(game->player->getPositionX(), platform->getPositionX() + game->carrierOffset.x,
                3.0f);
    EXPECT_NEAR(game->player->getPositionY(), platform->getPositionY() + 65.0f, 3.0f);
    EXPECT_EQ(game->player->currentAnim, AnimSlot::Stand);
}

// Landing on a platform's end, the contact point's offset from its centre (beyond
// carrierRange) is held one pixel inside it, on the side he landed.
TEST_F(ContactRulesTest, LandingOnAPlatformsEndRidesItTwentyNineFromItsCentre) {
    // The hero's feet lie behind his centre (he faces right): on a platform moving left
    // under him he lands on its right end, on one moving right on its left end.
    const struct {
        LevelRecord platform;
        float offset;
    } cases[] = {{rec(T::PlatformOnOff, 9, 8, 8, 8, 316), 29.0f},
                 {rec(T::PlatformOnOff, 9, 8, 10, 8, 40), -29.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platform.type);
        GameScene* game =
            buildWith({rec(T::FloorLow, 0, 10, 29, 10), rec(T::HeroStart, 9, 5), c.platform});
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(stepUntil([game] { return game->carrier != nullptr; }, 240));
        EXPECT_FLOAT_EQ(game->carrierOffset.x, c.offset);
    }
}

// Rising, the hero passes up through a platform and is not caught; with the sport outfit's
// higher jump he clears it, and coming down onto it he is.
TEST_F(ContactRulesTest, ARisingHeroIsNotCaughtByAPlatform) {
    for (const bool sport : {false, true}) {
        SCOPED_TRACE(sport ? "sport outfit" : "default look");
        GameScene* game = buildOnGround({rec(T::PlatformTrack, 5, 8, 5, 8)});
        ASSERT_NE(game, nullptr);
        Actor* platform = only(game, T::PlatformTrack);
        // He walks on until he stands under it.
        keyPressed(Key::KEY_RIGHT_ARROW);
        ASSERT_TRUE(stepUntil(
            [&] { return game->player->getPositionX() - 38.0f > platform->getPositionX(); }, 240));
        keyReleased(Key::KEY_RIGHT_ARROW);
        ASSERT_TRUE(stepUntil(
            [game] {
                return game->isResting() &&
                       std::fabs(game->player->getPhysicsBody()->getVelocity().x) < 0.05f;
            },
            120));
        if (sport) {
            game->player->changeAnims(Player::kLookSport);
        }
        // World boxes, both read in the same frame: the camera follows him.
        const auto heroBox = [game] { return box(game->player->getPhysicsBody()); };
        const auto platformBox = [platform] { return box(platform->getPhysicsBody()); };
        key(Key::KEY_SPACE);
        bool passedInto = false;
        bool caughtRising = false;
        for (int f = 0; f < 150 && !game->carrier; ++f) {
            const bool rising = game->rising;
            step();
            passedInto |= heroBox().getMaxY() > platformBox().getMinY() + 5.0f;
            caughtRising |= game->carrier && rising;
        }
        EXPECT_TRUE(passedInto);
        EXPECT_FALSE(caughtRising);
        EXPECT_EQ(game->carrier != nullptr, sport);
        if (sport) {
            EXPECT_NEAR(heroBox().getMinY(), platformBox().getMaxY(), 10.0f);
        }
    }
}

// Riding a platform up, the hero is carried through a platform and a floor above him:
// neither catches nor holds him, and his carrier stays his.
TEST_F(ContactRulesTest, ARidingHeroPassesThroughPlatformsAndFloorsAbove) {
    GameScene* game = buildWith({rec(T::FloorLow, 0, 10, 29, 10), rec(T::HeroStart, 8, 8),
                                 rec(T::PlatformOnOff, 8, 9, 8, 3, 800),
                                 rec(T::PlatformTrack, 8, 6, 8, 6), rec(T::FloorLow, 7, 4, 9, 4)});
    ASSERT_NE(game, nullptr);
    Actor* lift = only(game, T::PlatformOnOff);
    ASSERT_NE(lift, nullptr);
    ASSERT_TRUE(stepUntil([&] { return game->carrier == lift; }, 240));
    engine::Node* floor = bodiesOfCategory(game, PhysicsCategory::Floor).back();
    EXPECT_TRUE(stepUntil(
        [&] {
            return box(game->player->getPhysicsBody()).getMinY() >
                   box(floor->getPhysicsBody()).getMaxY() + 5.0f;
        },
        600));
    EXPECT_EQ(game->carrier, lift);
}

TEST_F(ContactRulesTest, InactivePlatformDoesNotCatch) {
    GameScene* game = buildWith({rec(T::FloorLow, 0, 10, 29, 10), rec(T::HeroStart, 8, 5),
                                 rec(T::PlatformTrack, 8, 8, 8, 8)});
    ASSERT_NE(game, nullptr);
    // Switched off before this test steps the scene, while the hero is still above it. He then
    // falls through to the ground instead of being caught.
    only(game, T::PlatformTrack)->active = 0;
    step(120);
    EXPECT_EQ(game->carrier, nullptr);
}

// On a conveyor the hero drifts at its tag's speed until he leaves it.
TEST_F(ContactRulesTest, ConveyorCarriesTheHeroUntilHeLeavesIt) {
    GameScene* game = buildWith({rec(T::FloorLow, 0, 10, 29, 10), rec(T::HeroStart, 6, 9),
                                 rec(T::Conveyor, 8, 10, 4, 10, 90)});
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(stepUntil([game] { return game->escalatorSpeed != 0; }, 240));
    // The record runs from column 8 to column 4 with a speed of 90, so the belt moves left and the
    // speed is negative.
    EXPECT_EQ(game->escalatorSpeed, -90);
    const float x = game->player->getPositionX();
    step(30);
    EXPECT_LT(game->player->getPositionX(), x - 30.0f);
    EXPECT_TRUE(stepUntil([game] { return game->escalatorSpeed == 0; }, 600))
        << "he drifts off its left end";
    // He has to leave at the belt's left end, column 4, within 40 pixels. Stopping earlier would
    // mean that the belt let go of him while he was still on it.
    EXPECT_LT(game->player->getPositionX(), 4.0f * kTile + 40.0f);
}

} // namespace
} // namespace tolvane::test

namespace tolvane::test {
namespace {

class ProjectileContactTest : public ContactRulesTest {
protected:
    // A thrown object at `at` (map pixels), flying at `velocity`.
    Actor* throwAt(GameScene* game, engine::Vec2 at, engine::Vec2 velocity) {
        Actor* shot = Actor::createActor(ActorKind::Projectile, "coin_stand_01.png");
        engine::PhysicsBody* body = engine::PhysicsBody::createBox(
            engine::Size(30.0f, 30.0f), engine::PhysicsMaterial{1.0f, 0.0f, 0.0f});
        body->setCategoryBitmask(PhysicsCategory::Projectile);
        body->setCollisionBitmask(PhysicsCategory::kProjectileMask);
        body->setContactTestBitmask(PhysicsCategory::kProjectileMask);
        body->setRotationEnable(false);
        shot->setPhysicsBody(body);
        shot->setPosition(at);
        game->map->addChild(shot, 7);
        body->setVelocity(velocity);
        return shot;
    }
    // A projectile as the throwers make it: a circle that is not dynamic, moved by the
    // actors' pass along its own velocity.
    Actor* shootAt(GameScene* game, engine::Vec2 at, engine::Vec2 velocity) {
        Actor* shot = ProjectileBehaviour::create("pomfo_shot_01.png", 4.0f, at, velocity);
        ProjectileBehaviour::attachCircle(*shot, 12.0f, engine::Vec2::ZERO);
        game->map->addChild(shot, ProjectileBehaviour::kZ);
        return shot;
    }
};

// Thrown things rise through floors and land on them.
TEST_F(ProjectileContactTest, RisesThroughAFloorAndLandsOnIt) {
    GameScene* game = buildOnGround({rec(T::FloorLow, 10, 8, 14, 8)});
    ASSERT_NE(game, nullptr);
    auto floors = bodiesOfCategory(game, PhysicsCategory::Floor);
    ASSERT_EQ(floors.size(), 2u);
    // The reference keeps the shot alive after the game takes it off the map, so its parent can
    // still be read.
    engine::RefPtr<Actor> shot(throwAt(game, {12.0f * kTile, 2.5f * kTile}, {0.0f, 600.0f}));
    // In tiles this is about 3 - 0.1 + 0.65 = 3.55, while the shot starts at 2.5. It therefore has
    // to pass up through the floor before it can land on it.
    const float floorTop = 3.0f * kTile - 0.1f * kTile + std::floor(0.65f * kTile); // line 8
    step(90);
    // 15 is half of the 30 pixel box.
    EXPECT_NEAR(shot->getPositionY(), floorTop + 15.0f, 3.0f) << "resting on the upper floor";
    EXPECT_NE(shot->getParent(), nullptr);
}

TEST_F(ProjectileContactTest, WallTakesItAway) {
    for (const bool real : {false, true}) {
        SCOPED_TRACE(real ? "a thrower's projectile" : "a dynamic box");
        GameScene* game = buildOnGround({rec(T::WallLeft, 12, 6, 12, 9)});
        ASSERT_NE(game, nullptr);
        const engine::Vec2 at(10.5f * kTile, 3.5f * kTile);
        engine::RefPtr<Actor> shot(real ? shootAt(game, at, {400.0f, 0.0f})
                                        : throwAt(game, at, {400.0f, 0.0f}));
        EXPECT_TRUE(stepUntil([&] { return shot->getParent() == nullptr; }, 120));
        EXPECT_LT(shot->getPositionX(), 12.5f * kTile) << "taken away at the wall";
    }
}

// A hit takes the thrown thing away and kills, unless the hero is protected.
TEST_F(ProjectileContactTest, HitsTheHeroUnlessProtected) {
    for (const auto& [star, real] : {std::pair{true, false}, std::pair{false, false},
                                     std::pair{true, true}, std::pair{false, true}}) {
        SCOPED_TRACE(testing::Message() << (star ? "wearing the star, " : "unprotected, ")
                                        << (real ? "a thrower's projectile" : "a dynamic box"));
        analytics_.events.clear();
        GameScene* game = buildOnGround();
        ASSERT_NE(game, nullptr);
        if (star) {
            game->player->changeAnims(Player::kLookStar);
        }
        const engine::Vec2 hero = game->player->getPosition();
        const engine::Vec2 at = hero + engine::Vec2(200.0f, 30.0f);
        engine::RefPtr<Actor> shot(real ? shootAt(game, at, {-400.0f, 0.0f})
                                        : throwAt(game, at, {-400.0f, 0.0f}));
        EXPECT_TRUE(stepUntil([&] { return shot->getParent() == nullptr; }, 120));
        EXPECT_EQ(game->player->currentAnim == AnimSlot::Death, !star);
        const auto deaths = events("LevelGameOver77");
        ASSERT_EQ(deaths.size(), star ? 0u : 1u);
        if (!star) {
            EXPECT_EQ(deaths[0].at("value"), "bullet");
        }
    }
}

} // namespace
} // namespace tolvane::test
