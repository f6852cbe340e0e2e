// Enemies in a level: patrols, facing, alarms and the throwers' shots, stepped frame by frame.
#include "game/EnemyBehaviour.h"

#include "game/EnemyShot.h"
#include "tests/game/ActorBehaviourTestBase.h"
#include "tests/game/GameSceneTestSeam.h"

#include <cmath>
#include <numbers>

namespace tolvane::test {
namespace {

// Each test places one enemy on a line, puts the hero at a chosen offset and steps frames. An
// enemy looks left when (A.x - B.x) x speed is positive and right when it is negative. A post with
// both ends on one column gets 0 and looks left, so many tests use columns 6 to 6 and set the hero
// to the left.
class EnemyBehaviourTest : public ActorBehaviourTestBase {
protected:
    // An enemy of `type` on line 9 between columns x and x2, with speed and shot interval.
    Actor* enemy(GameScene*& game, int type, int x, int x2, int speed, int amount) {
        // The level is handed back through `game`. A level that fails to build gives a null enemy,
        // so the callers' one check on the enemy covers both.
        game = level({rec(type, x, kLine, x2, kLine, speed, amount)});
        return game ? first(game, type) : nullptr;
    }
};

TEST_F(EnemyBehaviourTest, APathWithinOneTileNeverWalksButStillShoots) {
    // The hero waits 300 px on the side the facing value (A.x - B.x) x speed looks to.
    const struct {
        int x2;
        bool walks;
        float heroDx;
    } cases[] = {{6, false, -300.0f}, {7, false, 300.0f}, {8, true, 300.0f}};
    // Starting at column 6, ends at 6 and 7 span zero and one tile and stay put; 8 spans two and
    // walks. The zero span looks left, so its hero is at -300. For 7 the facing value is negative,
    // so its hero is at +300.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x2);
        GameScene* game = nullptr;
        Actor* korrel = enemy(game, RecordType::EnemyKorrel, 6, c.x2, 60, 5);
        ASSERT_NE(korrel, nullptr);
        putHero(game, korrel->getPosition() + engine::Vec2(c.heroDx, 0.0f));
        const engine::Vec2 start = korrel->getPosition();
        step(frames(1.0));
        EXPECT_EQ(korrel->getPosition() != start, c.walks);
        if (!c.walks) {
            // The interval of 5 outlasts the second stepped here, so a shooting post has thrown
            // exactly once.
            EXPECT_EQ(projectiles(game).size(), 1u);
        }
    }
}

TEST_F(EnemyBehaviourTest, KorrelLookingLeftAimsDownWithSlotFourteen) {
    GameScene* game = nullptr;
    Actor* korrel = enemy(game, RecordType::EnemyKorrel, 6, 6, 0, 1);
    ASSERT_NE(korrel, nullptr);
    const engine::Vec2 at = korrel->getPosition();
    putHero(game, at + engine::Vec2(-300.0f, 0.0f));
    ASSERT_TRUE(stepUntil([&] { return !projectiles(game).empty(); }, 30));

    EXPECT_EQ(korrel->currentAnim, AnimSlot::ShootDown);
    Actor* shot = projectiles(game).front();
    // The shot starts at the hand, 48 px left of and 100 px above the Korrel, but the angle below
    // is taken from the Korrel's own position.
    EXPECT_EQ(shot->getPosition(), at + engine::Vec2(-48.0f, 100.0f));
    // The aim point is 50 px below the hero, so a hero level with the thrower is still aimed at
    // slightly downwards. At speed 150 that gives a velocity of about (-148.0, -24.7).
    const float a = std::atan2(-50.0f, -300.0f); // about -170.5 degrees
    EXPECT_NEAR(degrees(a), -170.54f, 0.01f);
    EXPECT_NEAR(shot->velocity.x, 150.0f * std::cos(a), 1e-3f);
    EXPECT_NEAR(shot->velocity.y, 150.0f * std::sin(a), 1e-3f);
    EXPECT_FLOAT_EQ(shot->lifeTime, 4.0f);
    // The shot exists, with its position, velocity and life time set, before it can be seen. Code
    // that looks for projectiles finds it during this hidden phase too.
    EXPECT_FALSE(shot->isVisible());

    // Shown after 0.85 s, then its launch frames once and its flight loop.
    step(frames(0.8));
    EXPECT_FALSE(shot->isVisible());
    step(frames(0.1));
    EXPECT_TRUE(shot->isVisible());
    EXPECT_EQ(shot->currentAnim, AnimSlot::Walk);
    // Now 1.45 s after the throw, about 0.6 s after the shot appeared: the launch frames are over
    // and the loop has taken their place.
    step(frames(0.55));
    EXPECT_EQ(shot->currentAnim, AnimSlot::Stand);
}

TEST_F(EnemyBehaviourTest, ThrowsAreSteeredAwayFromTheVertical) {
    // Hero offsets from a left-looking Balance; the aim is 50 px below the hero.
    const struct {
        const char* name;
        engine::Vec2 hero;
        float thrownDegrees;
        int slot;
    } cases[] = {
        {"straight up (90) goes at 63", {0.0f, 350.0f}, 63.0f, AnimSlot::ShootUp},
        {"100 goes at 126", {-52.9f, 350.0f}, 126.0f, AnimSlot::ShootUp},
        {"135 stays", {-300.0f, 350.0f}, 135.0f, AnimSlot::ShootUp},
        {"straight down (-90) goes at -63", {0.0f, -300.0f}, -63.0f, AnimSlot::ShootDown},
        {"-110 goes at -126", {-109.2f, -250.0f}, -126.0f, AnimSlot::ShootDown},
    };
    // The 50 px come off the hero's height first: (-52.9, 350) is aimed at (-52.9, 300), which is
    // 100 degrees, and steering turns that into 126. Steering changes the direction and not the
    // speed, which stays 200. The sign of the angle picks the slot, up for positive and down for
    // negative.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameScene* game = nullptr;
        Actor* balance = enemy(game, RecordType::EnemyBalance, 6, 6, 0, 1);
        ASSERT_NE(balance, nullptr);
        putHero(game, balance->getPosition() + c.hero);
        ASSERT_TRUE(stepUntil([&] { return !projectiles(game).empty(); }, 30));
        const Actor* shot = projectiles(game).front();
        EXPECT_NEAR(degrees(std::atan2(shot->velocity.y, shot->velocity.x)), c.thrownDegrees,
                    0.01f);
        EXPECT_NEAR(shot->velocity.length(), 200.0f, 1e-3f);
        EXPECT_EQ(balance->currentAnim, c.slot);
    }
}

// Angles strictly between 63 and 126 degrees snap to one of these ends, with 90 itself going to 63
// and anything above it to 126. Negative angles mirror this. The ends themselves and flatter
// angles such as 30 or 180 pass unchanged.
TEST_F(EnemyBehaviourTest, SteeringRule) {
    const double deg = std::numbers::pi / 180.0;
    const struct {
        double in, out;
    } cases[] = {{63.0, 63.0},   {63.5, 63.0},   {90.0, 63.0},     {90.5, 126.0}, {125.9, 126.0},
                 {126.0, 126.0}, {-90.0, -63.0}, {-100.0, -126.0}, {30.0, 30.0},  {180.0, 180.0}};
    for (const auto& c : cases) {
        // The function works in radians, so the degrees are converted on the way in and back on
        // the way out.
        EXPECT_NEAR(EnemyBehaviour::steerAwayFromVertical(c.in * deg) / deg, c.out, 1e-9) << c.in;
    }
}

TEST_F(EnemyBehaviourTest, AmountZeroNeverThrows) {
    // A post and a patroller whose turn at A would start a 10-tick wait.
    const struct {
        int x2;
        int speed;
    } cases[] = {{6, 0}, {8, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x2);
        GameScene* game = nullptr;
        Actor* korrel = enemy(game, RecordType::EnemyKorrel, 6, c.x2, c.speed, 0);
        ASSERT_NE(korrel, nullptr);
        putHero(game, engine::Vec2(korrel->getPositionX() - 200.0f, kEnemyY));
        // Five seconds cover the patroller's turn at A: two tiles are 320 px, so at 200 px/s it
        // reaches B after 1.6 s and is back at A after about 3.2 s. An amount of 0 has to mean no
        // shots even once the wait from that turn has run out.
        step(frames(5.0));
        EXPECT_TRUE(projectiles(game).empty());
    }
}

TEST_F(EnemyBehaviourTest, RangeInFront) {
    const struct {
        int type;
        float distance;
        bool shoots;
    } cases[] = {
        {RecordType::EnemyBalance, 550.0f, true}, {RecordType::EnemyBalance, 600.0f, false},
        {RecordType::EnemyKorrel, 550.0f, false}, {RecordType::EnemyKorrel, 399.0f, true},
        {RecordType::EnemyKorrel, 400.0f, false}, {RecordType::EnemyPomfo, 399.0f, true},
        {RecordType::EnemyDulvo, -100.0f, false}, // behind it
    };
    // The limits are exclusive: a Korrel throws at 399 px and not at 400. Balance reaches further,
    // to somewhere between 550 and 600. The posts look left and the distance is subtracted, so the
    // Dulvo's -100 puts the hero 100 px to its right, near but behind it.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " at " << c.distance);
        GameScene* game = nullptr;
        Actor* thrower = enemy(game, c.type, 6, 6, 0, 1);
        ASSERT_NE(thrower, nullptr);
        putHero(game, thrower->getPosition() - engine::Vec2(c.distance, 0.0f));
        step(frames(0.5));
        EXPECT_EQ(!projectiles(game).empty(), c.shoots);
    }
}

TEST_F(EnemyBehaviourTest, WyssaRaisesTheAlarmWithinAHundredPixelsInFront) {
    const struct {
        float distance;
        bool alarm;
    } cases[] = {{99.0f, true}, {100.0f, false}, {0.0f, true}, {-50.0f, false}};
    // The alarm zone runs from 0, included, to 100, excluded. A hero on the very same x counts as
    // in front, one 50 px behind does not.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        GameScene* game = nullptr;
        Actor* wyssa = enemy(game, RecordType::EnemyWyssa, 6, 6, 0, 1);
        ASSERT_NE(wyssa, nullptr);
        putHero(game, wyssa->getPosition() - engine::Vec2(c.distance, 0.0f));
        step(2);
        EXPECT_EQ(wyssa->currentAnim == AnimSlot::Alarm, c.alarm);
        EXPECT_TRUE(projectiles(game).empty()); // Wyssa never throws
    }
}

TEST_F(EnemyBehaviourTest, TurningAtAWaitsTenTicksBeforeTheNextShot) {
    // A Korrel walking between columns 6 and 9 at 96 px/s (0.2 of the path per second), ready
    // to shoot, a frame before it turns; the hero waits on the side it turns to.
    const struct {
        const char* name;
        float pathPos;
        int speed;
        float heroDx;
        int shotWithin; // frames after the turn
        int notBefore;
    } cases[] = {
        {"at A", 0.001f, -96, 200.0f, 33, 29},
        {"at B", 0.999f, 96, -200.0f, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameScene* game = nullptr;
        Actor* korrel = enemy(game, RecordType::EnemyKorrel, 6, 9, 96, 1);
        ASSERT_NE(korrel, nullptr);
        // The state is set by hand to just before the turn. One frame covers roughly 0.003 of the
        // path, more than the 0.001 left to either end. The position has to be set to match
        // pathPos, because the hero is placed relative to it.
        korrel->pathPos = c.pathPos;
        korrel->speed = c.speed;
        // Below zero means the shot is overdue, so a delay after the turn comes from the turn and
        // not from the interval.
        korrel->fireTimer = -1.0f;
        korrel->setPosition(korrel->pointA + (korrel->pointB - korrel->pointA) * c.pathPos);
        putHero(game, korrel->getPosition() + engine::Vec2(c.heroDx, 0.0f));
        step(1);
        // The sign of speed is the walking direction: negative towards A, positive towards B. A
        // turn flips the sign and keeps the amount.
        ASSERT_EQ(korrel->speed, -c.speed) << "turned";
        int shotAt = -1;
        // Frame 0 is the one that turned. At B the shot may come at once; at A the ten ticks take
        // about 30 frames, hence the window from 29 to 33.
        for (int f = 0; f < c.shotWithin && shotAt < 0; ++f) {
            if (!projectiles(game).empty()) {
                shotAt = f;
            }
            step(1);
        }
        // The loop looks before it steps, so a shot made by its last step is picked up here. With
        // no shot at all shotAt stays -1 and fails the lower bound.
        if (shotAt < 0 && !projectiles(game).empty()) {
            shotAt = c.shotWithin;
        }
        EXPECT_GE(shotAt, c.notBefore);
        EXPECT_LE(shotAt, c.shotWithin);
    }
}

TEST_F(EnemyBehaviourTest, GooseIsStunnedAndUntouchableAtEachEnd) {
    GameScene* game = nullptr;
    // 480 px/s over three tiles: one end to the other in a second.
    Actor* goose = enemy(game, RecordType::EnemyGoose, 6, 9, 480, 0);
    ASSERT_NE(goose, nullptr);
    putHero(game, goose->getPosition() + engine::Vec2(300.0f, 0.0f));
    const float stun = goose->getAnimDuration(AnimSlot::Hit);
    // 49 frames of 0.05 s make 2.45 s. The steps below look at 2.35 s, still dazed at A, and at
    // 2.55 s, walking.
    EXPECT_FLOAT_EQ(stun, 49 * 0.05f);
    // The level's first pose is already at A: dazed, body out of reach.
    EXPECT_EQ(goose->currentAnim, AnimSlot::Hit);
    // While dazed, the goose's body is shifted 5000 px down, away from its picture, so nothing
    // near the goose touches it. The shift must be undone when the walk starts, or the goose would
    // stay untouchable.
    EXPECT_FLOAT_EQ(goose->getPhysicsBody()->getPositionOffset().y, -5000.0f);
    step(frames(stun - 0.1));
    EXPECT_EQ(goose->getPosition(), goose->pointA);
    step(frames(0.2));
    EXPECT_EQ(goose->currentAnim, AnimSlot::Walk);
    EXPECT_EQ(goose->getPhysicsBody()->getPositionOffset(), goose->bodyOffset);
    EXPECT_FLOAT_EQ(goose->getScaleX(), -1.0f) << "walking right, towards B";
    ASSERT_TRUE(stepUntil([&] { return goose->currentAnim == AnimSlot::Hit; }, 70));
    // The goose covers about 8 px per frame, so 10 px allows for roughly one frame around the
    // turn.
    EXPECT_NEAR(goose->getPositionX(), goose->pointB.x, 10.0f);
    EXPECT_FLOAT_EQ(goose->getScaleX(), 1.0f) << "turned towards A";
    EXPECT_LT(goose->speed, 0);
}

TEST_F(EnemyBehaviourTest, PlinnaRaisesTheAlarmWhenItsShotIsDue) {
    GameScene* game = nullptr;
    Actor* plinna = enemy(game, RecordType::EnemyPlinna, 6, 6, 0, 1);
    ASSERT_NE(plinna, nullptr);
    putHero(game, plinna->getPosition() - engine::Vec2(300.0f, 0.0f));
    ASSERT_TRUE(stepUntil([&] { return plinna->currentAnim == AnimSlot::Alarm; }, 10));
    EXPECT_TRUE(projectiles(game).empty());
    // Busy while alarmed: the timer is held at the interval.
    step(1);
    // The value is exactly the interval although a frame has passed: the countdown stands still
    // during the alarm and starts over in full afterwards.
    EXPECT_FLOAT_EQ(plinna->fireTimer, 1.0f);
}

TEST_F(EnemyBehaviourTest, EnemiesFarFromTheHeroAreLeftAlone) {
    const struct {
        float distance;
        bool acts;
    } cases[] = {{1704.0f, true}, {1705.0f, false}};
    // The hero is moved straight up, so height counts towards the distance as well. At 1704 px the
    // frog still acts, at 1705 neither its timer nor its place on the path may change.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        GameScene* game = nullptr;
        Actor* frog = enemy(game, RecordType::EnemyFrog, 12, 14, 100, 0);
        ASSERT_NE(frog, nullptr);
        const float timer = frog->stepTimer;
        putHero(game, frog->getPosition() + engine::Vec2(0.0f, c.distance));
        step(1);
        EXPECT_EQ(frog->stepTimer < timer, c.acts);
        EXPECT_EQ(frog->pathPos > 0.0f, c.acts);
    }
}

TEST_F(EnemyBehaviourTest, NoShotsBeforeFiringIsEnabled) {
    GameScene* game = nullptr;
    Actor* pomfo = enemy(game, RecordType::EnemyPomfo, 6, 5, 0, 1);
    ASSERT_NE(pomfo, nullptr);
    putHero(game, pomfo->getPosition() - engine::Vec2(200.0f, 0.0f));
    seam(game).fireEnabled = false;
    pomfo->fireTimer = -5.0f;
    step(frames(1.0));
    EXPECT_TRUE(projectiles(game).empty());
    // An overdue timer is not kept for later: while firing is off it is put back to the full
    // interval, so no shot comes out the moment firing is enabled.
    EXPECT_FLOAT_EQ(pomfo->fireTimer, 1.0f);
}

// The four throwers' table: each thrower looking left and looking right.
TEST_F(EnemyBehaviourTest, ThrowersTable) {
    // Pomfo and Dulvo throw level, and their right-hand rows mirror the left ones. Balance and
    // Korrel aim, and the same hero offset gives slot 14 on the left but 15 on the right, each
    // with its own hand offset. The radii are written as scale x size, such as 0.8 x 30 = 24 for a
    // Dulvo's shot.
    const struct {
        int type;
        bool left;
        int slot;
        engine::Vec2 offset;
        engine::Vec2 velocity; // (0, 0): aimed, checked by speed
        float speed;
        float radius;
        float show;
        bool launches;
    } cases[] = {
        {RecordType::EnemyPomfo, true, 4, {-53, 65}, {-160, 0}, 160, 0.5f * 24, 0.75f, false},
        {RecordType::EnemyPomfo, false, 4, {53, 65}, {160, 0}, 160, 0.5f * 24, 0.75f, false},
        {RecordType::EnemyDulvo, true, 4, {-66, 92}, {-150, 0}, 150, 0.8f * 30, 0.55f, true},
        {RecordType::EnemyDulvo, false, 4, {66, 92}, {150, 0}, 150, 0.8f * 30, 0.55f, true},
        // Aimed at a hero 300 px in front at the thrower's height: -170.5 degrees when
        // looking left (down), -9.5 when looking right (straight).
        {RecordType::EnemyBalance, true, 14, {-92, 0}, {}, 200, 18, 0.65f, false},
        {RecordType::EnemyBalance, false, 15, {106, 66}, {}, 200, 18, 0.65f, false},
        {RecordType::EnemyKorrel, true, 14, {-48, 100}, {}, 150, 0.6f * 25, 0.85f, true},
        {RecordType::EnemyKorrel, false, 15, {48, 108}, {}, 150, 0.6f * 25, 0.85f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << (c.left ? " left" : " right"));
        GameScene* game = nullptr;
        // A path of one tile: a post whose facing value says which way it looks.
        Actor* thrower = enemy(game, c.type, 6, c.left ? 5 : 7, 10, 1);
        ASSERT_NE(thrower, nullptr);
        const engine::Vec2 at = thrower->getPosition();
        putHero(game, at + engine::Vec2(c.left ? -300.0f : 300.0f, 0.0f));
        ASSERT_TRUE(stepUntil([&] { return !projectiles(game).empty(); }, 30));
        EXPECT_EQ(thrower->currentAnim, c.slot);
        Actor* shot = projectiles(game).front();
        EXPECT_EQ(shot->getPosition(), at + c.offset);
        // Shots are drawn facing left, so one flying right is mirrored.
        EXPECT_FLOAT_EQ(shot->getScaleX(), c.left ? 1.0f : -1.0f);
        if (c.velocity != engine::Vec2::ZERO) {
            EXPECT_EQ(shot->velocity, c.velocity);
        } else {
            // The same 50 px drop gives about -170.5 degrees on the left and -9.5 on the right.
            // Both lie outside the range that gets steered, so the plain angle holds.
            const float a = std::atan2(-50.0f, c.left ? -300.0f : 300.0f);
            EXPECT_NEAR(shot->velocity.x, c.speed * std::cos(a), 1e-3f);
            EXPECT_NEAR(shot->velocity.y, c.speed * std::sin(a), 1e-3f);
        }
        ASSERT_NE(shot->getPhysicsBody(), nullptr);
        EXPECT_NEAR(shot->getPhysicsBody()->getFirstShape()->getRadius(), c.radius, 1e-3f);
        EXPECT_EQ(shot->getPhysicsBody()->getCategoryBitmask(), 128);
        EXPECT_EQ(shot->getPhysicsBody()->getCollisionBitmask(), 7);
        EXPECT_FALSE(shot->isVisible());
        // The shot is checked 2 frames before its time and 3 frames after it, which leaves room
        // for rounding to whole frames. A launching shot is then still in its Walk frames, the
        // others are already in their loop.
        step(frames(c.show) - 2);
        EXPECT_FALSE(shot->isVisible());
        step(5);
        EXPECT_TRUE(shot->isVisible());
        EXPECT_EQ(shot->currentAnim, c.launches ? AnimSlot::Walk : AnimSlot::Stand);
    }
}

TEST_F(EnemyBehaviourTest, PomfoShotsBodySitsTwentyFivePixelsAhead) {
    for (bool left : {true, false}) {
        SCOPED_TRACE(left);
        GameScene* game = nullptr;
        Actor* pomfo = enemy(game, RecordType::EnemyPomfo, 6, left ? 5 : 7, 0, 1);
        ASSERT_NE(pomfo, nullptr);
        putHero(game, pomfo->getPosition() + engine::Vec2(left ? -300.0f : 300.0f, 0.0f));
        ASSERT_TRUE(stepUntil([&] { return !projectiles(game).empty(); }, 30));
        Actor* shot = projectiles(game).front();
        // One physics step places the bodies; compare in scene coordinates.
        runningScene()->getPhysicsWorld()->setSpeed(1.0f);
        step(1);
        const engine::Rect box = shot->getPhysicsBody()->getFirstShape()->getBoundingBox();
        const engine::Vec2 centre = shot->getParent()->convertToWorldSpace(shot->getPosition());
        // The box and the centre are both in world coordinates, where the map is scaled. Dividing
        // by the map scale returns map pixels: at a scale of 0.5, a gap of 12.5 would count as 25.
        const float ahead = (box.getMidX() - centre.x) / GameScene::kMapScale;
        // Ahead means in the direction of flight, so the sign changes with the side. A body offset
        // that ignored the mirroring would trail the shot on one of the two.
        EXPECT_NEAR(ahead, left ? -25.0f : 25.0f, 0.5f);
    }
}

} // namespace
} // namespace tolvane::test
