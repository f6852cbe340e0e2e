// Hazards in a level: spikes and bamboo walls, the falling block, the jumping hazard, the
// stamping ball and the spiked ball, stepped frame by frame.
#include "game/HazardBehaviour.h"

#include "actors/StumpingEnemy.h"
#include "tests/game/ActorBehaviourTestBase.h"

#include <cmath>

namespace tolvane::test {
namespace {

class HazardBehaviourTest : public ActorBehaviourTestBase {
protected:
    static bool outOfReach(const Actor* a) {
        return a->getPhysicsBody()->getPositionOffset().y == a->bodyOffset.y - 5000.0f ||
               a->getPhysicsBody()->getPositionOffset().y == -5000.0f;
    }
};

TEST_F(HazardBehaviourTest, SpikesWithCycleForty) {
    GameScene* game = level({rec(RecordType::Spikes, 10, kLine, 10, kLine, 0, 40)});
    ASSERT_NE(game, nullptr);
    Actor* spikes = first(game, RecordType::Spikes);
    ASSERT_NE(spikes, nullptr);
    EXPECT_EQ(spikes->active, 1);
    // Drawn in on the first frame of play, out 2 s later, and so on every 2 s.
    const struct {
        int frame;
        int active;
        int slot;
    } cases[] = {{1, 0, AnimSlot::Alarm},   {119, 0, AnimSlot::Alarm}, {124, 1, AnimSlot::Stand},
                 {240, 1, AnimSlot::Stand}, {246, 0, AnimSlot::Alarm}, {360, 0, AnimSlot::Alarm},
                 {368, 1, AnimSlot::Stand}};
    int done = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        step(c.frame - done);
        done = c.frame;
        EXPECT_EQ(spikes->active, c.active);
        EXPECT_EQ(spikes->currentAnim, c.slot);
        EXPECT_EQ(spikes->getPhysicsBody()->getPositionOffset().y,
                  c.active ? spikes->bodyOffset.y : -5000.0f);
    }
}

TEST_F(HazardBehaviourTest, BambooWallShowsThatItLetsTheHeroThrough) {
    GameScene* game = level({rec(RecordType::BambooWall, 10, kLine, 10, kLine, 0, 40)});
    ASSERT_NE(game, nullptr);
    Actor* wall = first(game, RecordType::BambooWall);
    ASSERT_NE(wall, nullptr);
    step(frames(0.5));
    EXPECT_EQ(wall->active, 0);
    EXPECT_LT(wall->getOpacity(), 255);
    step(frames(2.0));
    EXPECT_EQ(wall->active, 1);
    EXPECT_EQ(wall->getOpacity(), 255);
}

TEST_F(HazardBehaviourTest, FallingBlockShakesOneSecondThenFallsHalfASecondAndStays) {
    // From line 4 down to line 8, the hero passing under it. A record's period byte is
    // signed, so 150 ticks are set on the built block.
    GameScene* game = level({rec(RecordType::FallingBlock, 10, 4, 10, 8, 0, 0)});
    ASSERT_NE(game, nullptr);
    Actor* block = first(game, RecordType::FallingBlock);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->cycleTime, 100);
    block->cycleTime = 150;
    const engine::Vec2 a = block->pointA;
    const engine::Vec2 b = block->pointB;
    step(frames(1.0));
    EXPECT_EQ(block->active, 0) << "waits for the hero";
    EXPECT_EQ(block->getPosition(), a);

    putHero(game, a + engine::Vec2(30.0f, -300.0f));
    step(1);
    ASSERT_EQ(block->active, 1);
    putHero(game, a + engine::Vec2(600.0f, -300.0f)); // gone on
    int shaking = 1;
    bool shook = false;
    while (block->active == 1 && shaking < 120) {
        EXPECT_FLOAT_EQ(block->getPositionY(), a.y);
        EXPECT_LE(std::fabs(block->getPositionX() - a.x), 3.0f);
        shook = shook || block->getPositionX() != a.x;
        step(1);
        ++shaking;
    }
    EXPECT_TRUE(shook);
    EXPECT_NEAR(shaking / 60.0, 1.0, 0.05);
    int falling = 0;
    float lastY = a.y;
    while (block->active == 2 && falling < 120) {
        // From A's height down to B's, never below where it lands, never back up.
        EXPECT_LE(block->getPositionY(), lastY);
        EXPECT_GE(block->getPositionY(), b.y);
        EXPECT_GE(block->getPositionY(), a.y - (a.y - b.y) * (falling + 1) / 30.0f - 1.0f);
        lastY = block->getPositionY();
        step(1);
        ++falling;
    }
    EXPECT_NEAR(falling / 60.0, 0.5, 0.05);
    EXPECT_EQ(block->active, -1);
    EXPECT_EQ(block->getPosition(), b);
    putHero(game, a + engine::Vec2(0.0f, -300.0f));
    step(frames(2.0));
    EXPECT_EQ(block->getPosition(), b) << "stays where it landed";
}

TEST_F(HazardBehaviourTest, JumpingHazardIsThrownOnTheFirstFrameThenRestsInTurn) {
    const struct {
        int y2;
        float velocity;
    } cases[] = {{kLine, 196.2f}, {kLine - 1, (160.0f * 2.0f + 245.25f) * 0.8f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.velocity);
        GameScene* game = level({rec(RecordType::JumpingHazard, 10, kLine, 10, c.y2, 0, 100)});
        ASSERT_NE(game, nullptr);
        Actor* hazard = first(game, RecordType::JumpingHazard);
        ASSERT_NE(hazard, nullptr);
        engine::PhysicsBody* body = hazard->getPhysicsBody();
        EXPECT_FALSE(body->isDynamic());
        step(1);
        EXPECT_TRUE(body->isDynamic());
        EXPECT_TRUE(body->isRotationEnabled());
        EXPECT_NEAR(body->getVelocity().y, c.velocity, 1e-3f);
        EXPECT_EQ(hazard->active, 1);
        step(frames(5.0));
        EXPECT_FALSE(body->isDynamic());
        EXPECT_EQ(hazard->getPosition(), hazard->pointA);
        EXPECT_EQ(hazard->active, 0);
        step(frames(5.0));
        EXPECT_EQ(hazard->active, 1);
        EXPECT_TRUE(body->isDynamic());
    }
}

TEST_F(HazardBehaviourTest, JumpingHazardFliesUpAndFallsUnderGravity) {
    GameScene* game = level({rec(RecordType::JumpingHazard, 10, kLine, 10, kLine, 0, 100)},
                            /*stillWorld=*/false);
    ASSERT_NE(game, nullptr);
    Actor* hazard = first(game, RecordType::JumpingHazard);
    ASSERT_NE(hazard, nullptr);
    const float restY = hazard->getPositionY();
    float highest = restY;
    for (int f = 0; f < frames(0.5); ++f) {
        step(1);
        highest = std::max(highest, hazard->getPositionY());
    }
    // 196.2 points/s against 784 points/s2 climbs 24.5 points: 30.7 map pixels.
    EXPECT_NEAR(highest - restY, 196.2f * 196.2f / (2.0f * 784.0f) / GameScene::kMapScale, 2.0f);
    step(frames(0.5));
    EXPECT_LT(hazard->getPositionY(), restY);
    step(frames(4.5));
    EXPECT_EQ(hazard->getPosition(), hazard->pointA);
    EXPECT_FLOAT_EQ(hazard->getRotation(), 0.0f) << "upright at rest";
}

TEST_F(HazardBehaviourTest, StampingBallRunsItsFourPhases) {
    // Ball two lines above its landing point, cycle 20 ticks: R = -320 + 96 = -224.
    GameScene* game = level({rec(RecordType::StampingBall, 10, 7, 10, kLine, 0, 20)});
    ASSERT_NE(game, nullptr);
    Actor* ball = first(game, RecordType::StampingBall);
    ASSERT_NE(ball, nullptr);
    engine::ClippingRectangleNode* clip = ball->clipNode.get();
    ASSERT_NE(clip, nullptr);
    const float r = -224.0f;
    const float cw = clip->getContentSize().width;
    const engine::Vec2 shadow = ball->pointB + engine::Vec2(0.0f, 65.0f);
    const auto expectClip = [&](float y) {
        EXPECT_NEAR(clip->getPositionX(), 20.0f, 1e-3f);
        EXPECT_NEAR(clip->getPositionY(), y, 0.5f);
        const engine::Rect region = clip->getClippingRegion();
        EXPECT_EQ(region.origin, engine::Vec2::ZERO);
        EXPECT_FLOAT_EQ(region.size.width, cw);
        EXPECT_NEAR(region.size.height, std::fabs(r) + cw - clip->getPositionY(), 1e-3f);
    };

    // The countdown starts at 0: phase 0 gives way on the first frame of play.
    step(1);
    EXPECT_EQ(ball->phase, 1);
    // Phase 1, a second: the shadow shakes under the ball, which waits up high.
    bool shook = false;
    for (int f = 0; f < 50; ++f) {
        step(1);
        ASSERT_EQ(ball->phase, 1);
        EXPECT_NEAR(ball->getPositionX(), shadow.x, 3.0f);
        EXPECT_FLOAT_EQ(ball->getPositionY(), shadow.y);
        shook = shook || ball->getPositionX() != shadow.x;
        expectClip(-r);
    }
    EXPECT_TRUE(shook);
    // Phase 2: down in 20/300 s (four frames), to the shadow.
    ASSERT_TRUE(stepUntil([&] { return ball->phase == 2; }, 20));
    int n = 0;
    float lastY = clip->getPositionY();
    while (ball->phase == 2 && n < 20) {
        step(1);
        ++n;
        EXPECT_LE(clip->getPositionY(), lastY);
        lastY = clip->getPositionY();
    }
    EXPECT_LE(n, 5);
    EXPECT_EQ(ball->phase, 3);
    EXPECT_NEAR(clip->getPositionY(), 0.0f, 1.5f); // -R x -0.1 / T past it, by the rule
    // Phase 3: back up over a second.
    step(frames(0.5));
    expectClip(-r * 0.5f);
    ASSERT_TRUE(stepUntil([&] { return ball->phase == 0; }, 40));
    // Phase 0: a second up high, the shadow still.
    step(frames(0.5));
    EXPECT_EQ(ball->phase, 0);
    EXPECT_EQ(ball->getPosition(), shadow);
    expectClip(-r);
    EXPECT_EQ(ball->active, 1) << "always dangerous";
}

TEST_F(HazardBehaviourTest, SpikedBallRunsItsTrack) {
    GameScene* game = level({rec(RecordType::SpikedBall, 10, 6, 12, 5, 240, 0)});
    ASSERT_NE(game, nullptr);
    Actor* ball = first(game, RecordType::SpikedBall);
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->speed, 60);
    const engine::Vec2 lo = ball->pointA;
    step(frames(1.0));
    EXPECT_NEAR(ball->getPositionX(), lo.x + 60.0f, 1.5f);
    EXPECT_FLOAT_EQ(ball->getPositionY(), lo.y);
    step(frames(5.0)); // 360 px: the 320 px bottom, then 40 up the right side
    EXPECT_NEAR(ball->getPositionX(), lo.x + 320.0f, 1e-3f);
    EXPECT_NEAR(ball->getPositionY(), lo.y + 40.0f, 1.5f);
    EXPECT_NE(ball->getRotation(), 0.0f) << "turning all the while";
}

} // namespace
} // namespace tolvane::test
