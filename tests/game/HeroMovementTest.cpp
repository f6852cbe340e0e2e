// The keys applied to the hero each frame, his motion flags, looks, riding and the drift.
#include "engine/action/Action.h"
#include "engine/input/EventKeyboard.h"
#include "engine/physics/PhysicsBody.h"
#include "tests/game/GameSceneTestBase.h"
#include "tests/game/GameSceneTestSeam.h"

#include <cmath>

namespace tolvane::test {
namespace {

using Key = engine::EventKeyboard::KeyCode;

constexpr float kGravityStep = 784.0f / 60.0f; // what one frame of gravity changes

class HeroMovementTest : public GameSceneTestBase {
protected:
    // The hero standing at rest on a long floor.
    GameScene* buildStanding() {
        GameScene* game =
            buildWith({rec(RecordType::FloorLow, 0, 8, 29, 8), rec(RecordType::HeroStart, 3, 7)});
        if (game) {
            step(30); // he falls onto the floor first
            EXPECT_TRUE(stepUntil([game] { return seam(game).resting; }, 240));
        }
        return game;
    }
    static engine::PhysicsBody* body(GameScene* game) { return game->player->getPhysicsBody(); }
    // The floor and the hero's start, with a track platform above them.
    GameScene* buildWithPlatform() {
        return buildWith({rec(RecordType::FloorLow, 0, 8, 29, 8), rec(RecordType::HeroStart, 3, 7),
                          rec(RecordType::PlatformTrack, 10, 4, 12, 4, 0)});
    }
    // A platform for the hero to ride, not yet carrying him.
    Actor* platformOf(GameScene* game) {
        auto platforms = actorsOfKind(game, ActorKind::Platform);
        EXPECT_FALSE(platforms.empty());
        return platforms.empty() ? nullptr : platforms[0];
    }
};

TEST_F(HeroMovementTest, RunsAtTheKeysPowerAndJumpsOnlyFromRest) {
    GameScene* game = buildStanding();
    ASSERT_NE(game, nullptr);
    const size_t landings = played("sfx_jump_land.mp3");
    keyPressed(Key::KEY_RIGHT_ARROW);
    game->handleKeys(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(body(game)->getVelocity().x, 1.6f * 115.2f);
    step(3);
    EXPECT_GT(body(game)->getVelocity().x, 150.0f) << "the floor's friction takes a little";
    EXPECT_EQ(game->player->currentAnim, AnimSlot::Walk);
    keyReleased(Key::KEY_RIGHT_ARROW);

    key(Key::KEY_SPACE);
    step();
    EXPECT_NEAR(body(game)->getVelocity().y, 27 * 19.2f, kGravityStep + 0.5f);
    step();
    EXPECT_TRUE(game->rising);
    EXPECT_EQ(game->player->currentAnim, AnimSlot::JumpUp);
    // In the air a second jump does nothing.
    const float vy = body(game)->getVelocity().y;
    key(Key::KEY_SPACE);
    step();
    EXPECT_LT(body(game)->getVelocity().y, vy);
    EXPECT_TRUE(stepUntil([game] { return seam(game).resting; }, 240));
    EXPECT_EQ(game->player->currentAnim, AnimSlot::Stand);
    EXPECT_EQ(played("sfx_jump_start.mp3"), 1u);
    EXPECT_EQ(played("sfx_jump_land.mp3"), landings + 1);
}

TEST_F(HeroMovementTest, SportOutfitJumpsHalfAgainAsHigh) {
    GameScene* game = buildStanding();
    ASSERT_NE(game, nullptr);
    game->player->changeAnims(Player::kLookSport);
    key(Key::KEY_UP_ARROW);
    step();
    EXPECT_NEAR(body(game)->getVelocity().y, 777.6f, kGravityStep + 0.5f);
}

TEST_F(HeroMovementTest, VelocityAboveTheLimitIsZeroedInTheSameFrame) {
    GameScene* game = buildStanding();
    ASSERT_NE(game, nullptr);
    const engine::Vec2 cases[] = {{2001.0f, 0.0f}, {0.0f, -2001.0f}};
    for (const engine::Vec2& v : cases) {
        body(game)->setVelocity(v);
        game->handlePlayer(0.0f);
        EXPECT_EQ(body(game)->getVelocity(), engine::Vec2::ZERO);
    }
    body(game)->setVelocity(engine::Vec2(2000.0f, 0.0f));
    game->handlePlayer(0.0f);
    EXPECT_FLOAT_EQ(body(game)->getVelocity().x, 2000.0f);
}

TEST_F(HeroMovementTest, KeysWaitWhileTheDeathAnimationPlays) {
    GameScene* game = buildStanding();
    ASSERT_NE(game, nullptr);
    game->player->startAnim(AnimSlot::Death);
    game->controls().intentForTest().keysHeld = HeroControls::kKeyRight;
    game->controls().intentForTest().keysPressed = HeroControls::kKeyJump;
    game->controls().intentForTest().power = 1.6f;
    game->handleKeys(1.0f / 60.0f);
    EXPECT_EQ(game->controls().intent().keysPressed, HeroControls::kKeyJump);
    EXPECT_NEAR(body(game)->getVelocity().x, 0.0f, 0.01f);
    EXPECT_NEAR(body(game)->getVelocity().y, 0.0f, 0.01f);
}

// Walking on a platform moves the hero along it; past carrierRange he lets go, keeping the
// run as pendingVelocity for his dynamic body.
TEST_F(HeroMovementTest, CarriedHeroWalksOffAtTheCarrierRange) {
    GameScene* game = buildWithPlatform();
    ASSERT_NE(game, nullptr);
    Actor* platform = platformOf(game);
    ASSERT_NE(platform, nullptr);
    game->carrier = platform;
    game->carrierOffset = engine::Vec2(27.5f, 65.0f);
    game->controls().intentForTest().keysHeld = HeroControls::kKeyRight;
    game->controls().intentForTest().power = 1.6f;
    const float dt = 1.0f / 60.0f;
    game->handleKeys(dt);
    EXPECT_EQ(game->carrier, platform);
    EXPECT_NEAR(game->carrierOffset.x, 27.5f + 1.6f * dt * 45.0f, 1e-4f);
    game->handleKeys(dt);
    EXPECT_EQ(game->carrier, platform);
    game->handleKeys(dt);
    EXPECT_EQ(game->carrier, nullptr) << "offset " << game->carrierOffset.x;
    EXPECT_NEAR(seam(game).pendingVelocity.x, 1.6f * 115.2f, 1e-3f);
    EXPECT_NEAR(game->detachTime, Utils::hiresTime() + 0.2, 1e-6);

    // Walking left faces left.
    game->carrier = platform;
    game->carrierOffset.x = 0.0f;
    game->controls().intentForTest().keysHeld = HeroControls::kKeyLeft;
    game->controls().intentForTest().power = -1.6f;
    game->handleKeys(dt);
    EXPECT_FLOAT_EQ(game->player->getScaleX(), -1.0f);
}

// Both run buttons held (keysHeld 3) on a platform: each held direction has its own edge, so
// the offset running the way of the last touch lets him go at that side.
TEST_F(HeroMovementTest, BothRunButtonsHeldLetGoAtTheEdgeHeRunsTo) {
    for (const bool rightLast : {true, false}) {
        SCOPED_TRACE(rightLast ? "right pressed last" : "left pressed last");
        GameScene* game =
            buildWith({rec(RecordType::FloorLow, 0, 10, 29, 10), rec(RecordType::HeroStart, 8, 5),
                       rec(RecordType::PlatformOnOff, 8, 8, 4, 8, 200)});
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(stepUntil([game] { return game->carrier != nullptr; }, 240));
        const float w = game->controls().padLeft()->getContentSize().width;
        const float y = game->controls().padLeft()->getPositionY() + 10.0f;
        const float left = game->controls().padLeft()->getPositionX() + 0.1f * w;
        const float right = game->controls().padRight()->getPositionX() - w + 0.9f * w;
        touchBegan(rightLast ? left : right, y, 0);
        touchBegan(rightLast ? right : left, y, 1);
        step();
        ASSERT_EQ(game->controls().intent().keysHeld,
                  HeroControls::kKeyLeft | HeroControls::kKeyRight);
        // 1.6 x 45 px a second from inside the range to beyond it: under a second.
        EXPECT_TRUE(stepUntil([game] { return game->carrier == nullptr; }, 60))
            << "still carried at offset " << game->carrierOffset.x;
        EXPECT_GT(rightLast ? game->carrierOffset.x : -game->carrierOffset.x, game->carrierRange);
        touchEnded(left, y, rightLast ? 0 : 1);
        touchEnded(right, y, rightLast ? 1 : 0);
    }
}

// Jump on a platform: the carrier lets go at once, in any animation, and the jump arrives
// through pendingVelocity when the frame rebuilds the dynamic body.
TEST_F(HeroMovementTest, JumpingOffAPlatformLaunchesTheRebuiltBody) {
    GameScene* game = buildWithPlatform();
    ASSERT_NE(game, nullptr);
    Actor* platform = platformOf(game);
    ASSERT_NE(platform, nullptr);
    game->carrier = platform;
    step();
    ASSERT_FALSE(body(game)->isDynamic());
    game->player->startAnim(AnimSlot::JumpDown);
    game->controls().intentForTest().keysPressed = HeroControls::kKeyJump;
    game->update(1.0f / 60.0f);
    EXPECT_EQ(game->carrier, nullptr);
    ASSERT_TRUE(body(game)->isDynamic());
    EXPECT_NEAR(body(game)->getVelocity().y, 518.4f, 0.01f);
    EXPECT_EQ(seam(game).pendingVelocity, engine::Vec2::ZERO);
}

TEST_F(HeroMovementTest, ConveyorDriftMovesTheHeroAlongX) {
    GameScene* game = buildStanding();
    ASSERT_NE(game, nullptr);
    game->escalatorSpeed = -120;
    const float x = game->player->getPositionX();
    game->handlePlayer(0.5f);
    EXPECT_FLOAT_EQ(game->player->getPositionX(), x - 60.0f);
}

// A timed look blinks in its last two seconds (tag 778), then the hero is back in the default
// look at full opacity.
TEST_F(HeroMovementTest, TimedLookBlinksThenEnds) {
    GameScene* game = buildStanding();
    ASSERT_NE(game, nullptr);
    game->player->changeAnims(Player::kLookStar);
    game->blinkUntil = static_cast<int64_t>(Utils::lowresTime()) + 4;
    stepSeconds(1.0);
    EXPECT_EQ(game->player->getActionByTag(GameScene::kBlinkTag), nullptr);
    stepSeconds(1.5);
    EXPECT_NE(game->player->getActionByTag(GameScene::kBlinkTag), nullptr);
    EXPECT_TRUE(stepUntil([game] { return game->blinkUntil == 0; }, 400));
    EXPECT_EQ(Utils::sharedUtils()->playerLook, Player::kLookDefault);
    EXPECT_EQ(game->player->getOpacity(), 255);
    EXPECT_EQ(game->player->getActionByTag(GameScene::kBlinkTag), nullptr);
}

// The same input gives the same run, frame for frame (replays depend on it).
TEST_F(HeroMovementTest, MovementIsTheSameForTheSameInput) {
    std::vector<engine::Vec2> runs[2];
    for (auto& positions : runs) {
        GameScene* game = buildStanding();
        ASSERT_NE(game, nullptr);
        keyPressed(Key::KEY_RIGHT_ARROW);
        for (int frame = 0; frame < 90; ++frame) {
            if (frame == 20 || frame == 70) {
                key(Key::KEY_SPACE);
            }
            step();
            positions.push_back(game->player->getPosition());
        }
        keyReleased(Key::KEY_RIGHT_ARROW);
    }
    EXPECT_EQ(runs[0], runs[1]);
}

} // namespace
} // namespace tolvane::test
