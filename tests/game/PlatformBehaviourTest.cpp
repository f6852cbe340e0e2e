// Platforms in a level: the ring, the track, back and forth, carrying the hero, the on/off
// cycle and the fragile platform, stepped frame by frame.
#include "game/PlatformBehaviour.h"

#include "engine/core/Clock.h"
#include "services/Utils.h"
#include "tests/game/ActorBehaviourTestBase.h"

#include <cmath>
#include <numbers>

namespace tolvane::test {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

class PlatformBehaviourTest : public ActorBehaviourTestBase {};

TEST_F(PlatformBehaviourTest, RingOfRadiusHundredAtSpeedHundredTurnsOnceInTwoPiSeconds) {
    // Centre at column 10, line 5; param16 is four times the speed.
    GameScene* game = level({rec(RecordType::PlatformRing, 11, 4, 10, 5, 400, 0)});
    ASSERT_NE(game, nullptr);
    std::vector<Actor*> riders = actorsOfType(game, RecordType::PlatformRing);
    // One ring record creates three platforms that share the same centre.
    ASSERT_EQ(riders.size(), 3u);
    const engine::Vec2 centre = riders[0]->pointB;
    for (Actor* rider : riders) {
        // The radius is the distance from pointB, the centre, to pointA, so moving pointA on all
        // three resizes the ring without a new level.
        rider->pointA = centre + engine::Vec2(100.0f, 0.0f); // radius 100
        EXPECT_EQ(rider->speed, 100);
    }
    // The one that starts at the beginning of the ring, on the centre's right.
    Actor* rider = nullptr;
    // Has to be picked before any frame is run, while its path position is still exactly 0.
    for (Actor* r : riders) {
        if (r->pathPos == 0.0f) {
            rider = r;
        }
    }
    ASSERT_NE(rider, nullptr);
    engine::Node* spoke = rider->getChildByTag(PlatformBehaviour::kSpokeTag);
    ASSERT_NE(spoke, nullptr);

    // At 100 pixels a second on a radius of 100 the angle in radians equals the seconds. Frame 60
    // is 1 radian, so the rider is at about (54, -84) and the spoke at 57.3 degrees; y is negative
    // because the turn is clockwise.
    const struct {
        int frame;
        engine::Vec2 at; // from the centre
        float spokeDegrees;
    } cases[] = {
        {60, {100.0f * std::cos(1.0f), -100.0f * std::sin(1.0f)}, 180.0f / kPi},
        {94, {0.0f, -100.0f}, 90.0f},   // a quarter turn, clockwise: below the centre
        {188, {-100.0f, 0.0f}, 180.0f}, // half way
        {283, {0.0f, 100.0f}, 270.0f},
        {370,
         {100.0f * std::cos(370.0f / 60.0f), -100.0f * std::sin(370.0f / 60.0f)},
         370.0f / 60.0f * 180.0f / kPi},
        {380,
         {100.0f * std::cos(380.0f / 60.0f - 2.0f * kPi),
          -100.0f * std::sin(380.0f / 60.0f - 2.0f * kPi)},
         (380.0f / 60.0f - 2.0f * kPi) * 180.0f / kPi}, // past one turn: wrapped
    };
    int done = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        // The frames in the table count from the start, so each round steps the difference, such
        // as 94 - 60 = 34.
        step(c.frame - done);
        done = c.frame;
        EXPECT_NEAR(rider->getPositionX() - centre.x, c.at.x, 1.5f);
        EXPECT_NEAR(rider->getPositionY() - centre.y, c.at.y, 1.5f);
        EXPECT_NEAR(spoke->getRotation(), c.spokeDegrees, 1.0f);
    }
    EXPECT_LT(rider->pathPos, 2.0f * kPi * 100.0f / 10.0f) << "wrapped after 2 pi seconds";
    // The other two ride a third of the ring ahead and behind.
    for (Actor* r : riders) {
        // This checks the distance from the centre for all three, not the angles between them.
        EXPECT_NEAR(r->getPosition().distance(centre), 100.0f, 0.5f);
    }
}

TEST_F(PlatformBehaviourTest, TrackOfTwoHundredByHundredAtSpeedSixtyTakesTenSeconds) {
    GameScene* game = level({rec(RecordType::PlatformTrack, 10, 6, 12, 5, 240, 0)});
    ASSERT_NE(game, nullptr);
    Actor* platform = first(game, RecordType::PlatformTrack);
    ASSERT_NE(platform, nullptr);
    EXPECT_EQ(platform->speed, 60);
    const engine::Vec2 lo = platform->pointA;
    // Gives the track its size after loading: 200 by 100 makes a round of 600 pixels, which takes
    // ten seconds at speed 60.
    platform->pointB = lo + engine::Vec2(200.0f, 100.0f);
    // The platform starts at the lower left corner and runs counter-clockwise. At 5/3 seconds it
    // has covered 100 pixels, half the bottom side; at 11 seconds 660 pixels, which is 60 into the
    // second round.
    const struct {
        double seconds;
        engine::Vec2 at; // from the lower-left corner
    } cases[] = {
        {5.0 / 3.0, {100.0f, 0.0f}},    {10.0 / 3.0, {200.0f, 0.0f}}, // along the bottom
        {25.0 / 6.0, {200.0f, 50.0f}},  {5.0, {200.0f, 100.0f}},      // up the right side
        {20.0 / 3.0, {100.0f, 100.0f}}, {25.0 / 3.0, {0.0f, 100.0f}}, // along the top
        {55.0 / 6.0, {0.0f, 50.0f}},    {10.0, {0.0f, 0.0f}},         // down the left side
        {11.0, {60.0f, 0.0f}},                                        // round again
    };
    int done = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        step(frames(c.seconds) - done);
        done = frames(c.seconds);
        EXPECT_NEAR(platform->getPositionX() - lo.x, c.at.x, 1.5f);
        EXPECT_NEAR(platform->getPositionY() - lo.y, c.at.y, 1.5f);
    }
}

TEST_F(PlatformBehaviourTest, BackAndForthOvershootsByAtMostOneStep) {
    // Four tiles at 200 px/s: a path fraction of 0.3125 a second.
    GameScene* game = level({rec(RecordType::PlatformOnOff, 10, 6, 14, 6, 800, 0)});
    ASSERT_NE(game, nullptr);
    Actor* platform = first(game, RecordType::PlatformOnOff);
    ASSERT_NE(platform, nullptr);
    // The part of the path covered in one frame: four tiles are 640 pixels, so 200 / 640 / 60 is
    // about 0.0052.
    const float stepSize = 200.0f / 640.0f / 60.0f;
    float lowest = 0.0f;
    float highest = 0.0f;
    int turns = 0;
    int lastSign = 1;
    for (int f = 0; f < frames(10.0); ++f) {
        step(1);
        lowest = std::min(lowest, platform->pathPos);
        highest = std::max(highest, platform->pathPos);
        // The sign of the speed is the direction of travel, so each change of sign is one turn at
        // an end. The run starts towards B with a positive speed.
        const int sign = platform->speed > 0 ? 1 : -1;
        turns += sign != lastSign;
        lastSign = sign;
    }
    // The turn comes in the frame after the end is passed, so one step beyond it is allowed, with
    // one percent more for rounding.
    EXPECT_LE(highest, 1.0f + stepSize * 1.01f);
    EXPECT_GE(lowest, -stepSize * 1.01f);
    // Keeps the test from passing when the platform turns back early or never moves.
    EXPECT_GT(highest, 1.0f - stepSize);
    EXPECT_EQ(turns, 3); // B at 3.2 s, A at 6.4 s, B at 9.6 s
}

TEST_F(PlatformBehaviourTest, CarrierTakesTheHeroAlongOnceTheDetachTimeHasPassed) {
    GameScene* game = level({rec(RecordType::PlatformOnOff, 10, 6, 14, 6, 800, 0)});
    ASSERT_NE(game, nullptr);
    Actor* platform = first(game, RecordType::PlatformOnOff);
    ASSERT_NE(platform, nullptr);
    game->carrier = platform;
    game->carrierOffset = engine::Vec2(12.0f, 65.0f);
    // The hero is taken along from 0.2 seconds on. The first check is at 0.15 and the second
    // stretch ends at 0.25, so the two lie on either side of it.
    game->detachTime = Utils::hiresTime() + 0.2;
    const engine::Vec2 hero = game->player->getPosition();
    step(frames(0.15));
    EXPECT_EQ(game->player->getPosition(), hero) << "not glued before the detach time";
    step(frames(0.1));
    for (int f = 0; f < 30; ++f) {
        step(1);
        // Position and offset are compared exactly in every frame: the hero is placed on the
        // platform, not pushed along with a frame's lag.
        EXPECT_EQ(game->player->getPosition(), platform->getPosition() + game->carrierOffset);
    }
}

TEST_F(PlatformBehaviourTest, CyclingPlatformSwitchesWithWarningsAndHoldsWhileTheHeroRides) {
    // cycleTime 100 ticks: five seconds off, five on (yellow for the last 2.5, red for 1).
    GameScene* game = level({rec(RecordType::PlatformCycling, 10, 6, 10, 6, 0, 100),
                             rec(RecordType::PlatformOnOff, 16, 6, 16, 6, 0, 0)});
    ASSERT_NE(game, nullptr);
    Actor* cycling = first(game, RecordType::PlatformCycling);
    Actor* other = first(game, RecordType::PlatformOnOff);
    ASSERT_NE(cycling, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(cycling->cycleTime, 100);
    step(1);
    EXPECT_EQ(cycling->active, 0) << "off on the first frame of play";

    // The hero stands on the other platform: nothing counts down.
    game->carrier = other;
    // Eight seconds are longer than the five of the off phase, so a countdown that went on would
    // have switched the platform on by the end of the wait.
    const float timer = cycling->cycleTimer;
    step(frames(8.0));
    EXPECT_FLOAT_EQ(cycling->cycleTimer, timer);
    EXPECT_EQ(cycling->active, 0);
    game->carrier = nullptr;

    // The cases sit just before and after each change. On at 5 seconds and off at 10, so the
    // warning begins at 10 - 2.5 = 7.5 and the alarm at 10 - 1 = 9. The alarm look is also
    // expected shortly before the platform comes on.
    const struct {
        double after; // seconds since the hero let go
        int active;
        int slot;
    } cases[] = {
        {4.9, 0, AnimSlot::Alarm},   {5.1, 1, AnimSlot::Stand},   {7.4, 1, AnimSlot::Stand},
        {7.6, 1, AnimSlot::Warning}, {8.9, 1, AnimSlot::Warning}, {9.1, 1, AnimSlot::Alarm},
        {10.1, 0, AnimSlot::Alarm},
    };
    int done = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after);
        step(frames(c.after) - done);
        done = frames(c.after);
        EXPECT_EQ(cycling->active, c.active);
        EXPECT_EQ(cycling->currentAnim, c.slot);
        // Visible even at 4.9 and 10.1 seconds, when it is off: active says whether the platform
        // is on, not whether it is drawn.
        EXPECT_TRUE(cycling->isVisible());
    }
    // The fade runs after the switch at 10 seconds; half a second later nothing is left to see.
    step(frames(0.4));
    EXPECT_EQ(cycling->getOpacity(), 0) << "faded out";
}

TEST_F(PlatformBehaviourTest, FragileBreaksAfterBreakDelayAndReturnsTenTimesLater) {
    const struct {
        float heroRising; // the hero's vertical velocity when it breaks
        float lift;
    } cases[] = {{0.0f, 0.0f}, {50.0f, 20.0f}};
    // A hero at rest stays where he is when the platform breaks, while one rising at 50 is lifted
    // by 20 pixels.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heroRising);
        GameScene* game = level({rec(RecordType::PlatformFragile, 10, 6, 10, 6, 0, 20)});
        ASSERT_NE(game, nullptr);
        Actor* fragile = first(game, RecordType::PlatformFragile);
        ASSERT_NE(fragile, nullptr);
        EXPECT_EQ(fragile->breakDelay, 20);
        // The hero lands on it, as the contact rules arm it.
        game->carrier = fragile;
        game->carrierOffset = engine::Vec2(0.0f, 65.0f);
        // Arming takes both fields: breakArmed marks the landing and breakTimer counts down.
        // Twenty ticks at 20 a second are one second.
        fragile->breakArmed = fragile->breakDelay;
        fragile->breakTimer = static_cast<float>(fragile->breakDelay);
        step(frames(0.95));
        EXPECT_EQ(fragile->active, 1);
        EXPECT_EQ(game->carrier, fragile);
        // Set just before the break, so the velocity is still there when the hero is let go.
        game->player->getPhysicsBody()->setVelocity(engine::Vec2(0.0f, c.heroRising));
        const float heroY = game->player->getPositionY();
        step(frames(0.1));
        EXPECT_EQ(fragile->active, 0) << "broken one second after landing";
        EXPECT_EQ(game->carrier, nullptr);
        EXPECT_NEAR(game->player->getPositionY(), heroY + c.lift, 0.01f);
        EXPECT_EQ(fragile->currentAnim, AnimSlot::Hit) << "crumbling";
        // The timer is reloaded with 20 x 10 = 200 ticks at the break, about 0.05 seconds before
        // this check. That is one tick, which the tolerance of 1.01 allows for.
        EXPECT_NEAR(fragile->breakTimer, 200.0f, 1.01f) << "away breakDelay x 10 ticks";
        step(frames(0.35));
        EXPECT_FALSE(fragile->isVisible());

        // Since the break 0.05 + 0.35 + 9.5 = 9.9 seconds have passed, just short of ten. The next
        // 0.2 seconds take it to 10.1.
        step(frames(9.5));
        EXPECT_EQ(fragile->active, 0);
        step(frames(0.2));
        EXPECT_EQ(fragile->active, 1) << "back ten seconds after it broke";
        // Disarmed on its return: the two seconds at the end of the round are twice the break
        // delay, and the platform must still be there.
        EXPECT_EQ(fragile->breakArmed, 0);
        EXPECT_TRUE(fragile->isVisible());
        EXPECT_EQ(fragile->currentAnim, AnimSlot::Stand) << "whole again";
        step(frames(0.35));
        EXPECT_EQ(fragile->getOpacity(), 255);
        // Waiting for the next landing.
        step(frames(2.0));
        EXPECT_EQ(fragile->active, 1);
    }
}

TEST_F(PlatformBehaviourTest, FragileBreakingLeavesAHeroOnAnotherPlatformAlone) {
    GameScene* game = level({rec(RecordType::PlatformFragile, 10, 6, 10, 6, 0, 20),
                             rec(RecordType::PlatformOnOff, 14, 6, 14, 6, 0, 0)});
    ASSERT_NE(game, nullptr);
    Actor* fragile = first(game, RecordType::PlatformFragile);
    Actor* other = first(game, RecordType::PlatformOnOff);
    // Armed by hand, as if the hero had landed on it and then moved on; leaving does not stop the
    // countdown.
    fragile->breakArmed = 20;
    fragile->breakTimer = 20.0f;
    game->carrier = other; // jumped across before it broke
    step(frames(1.1));
    EXPECT_EQ(fragile->active, 0);
    // The break may release the hero from the fragile platform itself, but not from another
    // carrier.
    EXPECT_EQ(game->carrier, other);
}

TEST_F(PlatformBehaviourTest, HiddenPlatformDoesNotMove) {
    GameScene* game = level({rec(RecordType::PlatformOnOff, 10, 6, 14, 6, 800, 0)});
    ASSERT_NE(game, nullptr);
    Actor* platform = first(game, RecordType::PlatformOnOff);
    // A visible one would cover 200 pixels in the second that follows, so an unchanged position
    // shows that hiding it stops the movement.
    platform->setVisible(false);
    const engine::Vec2 at = platform->getPosition();
    step(frames(1.0));
    EXPECT_EQ(platform->getPosition(), at);
}

} // namespace
} // namespace tolvane::test
