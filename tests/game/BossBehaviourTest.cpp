// The three bosses' patterns, stepped through in small arenas, and the teleport between
// waypoints.
#include "game/BossBehaviour.h"

#include "tests/game/ActorBehaviourTestBase.h"
#include "tests/game/GameSceneTestSeam.h"

#include <algorithm>
#include <cmath>

namespace tolvane::test {
namespace {

// Runs small levels frame by frame and compares a boss's step number with the time each step took,
// along with its position, opacity, animation and projectiles. Most tests begin by building an
// arena, then let the scene drive the boss while a frame counter measures how long it stays in a
// step. To reach a later phase at once, a test writes the step and its timer directly, or puts the
// boss in the state of a survived stomp. Each expected step number is where the previous wait must
// have led, so checks depend on the ones before them. The last test bypasses the scene's stepping
// and calls the teleport itself with waypoints of its own.
class BossBehaviourTest : public ActorBehaviourTestBase {
protected:
    // A boss at column 8 with path points at columns 4 and 12 around it.
    Actor* arena(GameScene*& game, int type, int x2 = 8) {
        // With the default x2 of 8 the boss's path starts and ends at its own column. Passing 12
        // gives it four columns to run.
        game = level({rec(RecordType::BossPoint, 4, kLine), rec(type, 8, kLine, x2, kLine, 0, 0),
                      rec(RecordType::BossPoint, 12, kLine)});
        // If the level fails to build, this returns null and game stays null, so tests must assert
        // the actor before they use game.
        return game ? first(game, type) : nullptr;
    }
    // As the contact rules leave a boss that was stomped and survives.
    static void hit(Actor* boss) {
        boss->hitPoints -= 1;
        boss->startAnimSequence(AnimSlot::Hit, AnimSlot::Walk);
        boss->step = BossBehaviour::kHitStep;
        // For Harrek this is 1.2 - 0.3 = 0.9 s, yet his test expects the hit step to hold beyond
        // 1.15 s. The timer's value is therefore not the length of the step.
        boss->stepTimer = boss->getAnimDuration(AnimSlot::Hit) - 0.3f;
    }
    // Steps until the boss's step changes (or the time runs out); the seconds it took.
    double untilStepChanges(const Actor* boss, double limit = 10.0) {
        const int before = boss->step;
        int n = 0;
        // The frame cap keeps a stuck boss from hanging the test. On a timeout the result is just
        // the limit, so callers check the step as well.
        while (boss->step == before && n < frames(limit)) {
            step(1);
            ++n;
        }
        // One frame is 1/60 s, so the usual tolerance of 0.05 allows three frames either way.
        return n / 60.0;
    }
};

TEST_F(BossBehaviourTest, HarrekStandsThenThrowsThreeVolleysOfThreeCookies) {
    GameScene* game = nullptr;
    Actor* harrek = arena(game, RecordType::BossHarrek);
    ASSERT_NE(harrek, nullptr);
    EXPECT_EQ(harrek->step, 0);
    EXPECT_NEAR(untilStepChanges(harrek), 5.0, 0.05);
    EXPECT_EQ(harrek->step, 1); // the level starts it at step 0: the first expiry throws
    EXPECT_EQ(harrek->currentAnim, AnimSlot::Shoot);

    std::vector<Actor*> cookies = projectiles(game);
    ASSERT_EQ(cookies.size(), 3u);
    const engine::Vec2 hand = harrek->getPosition() + engine::Vec2(-22.0f, 86.0f);
    // About 86.6, so the slanted cookies fly as fast as the level one: 86.6² + 50² = 100². The
    // order matters below: level, downward, upward.
    const float c30 = 100.0f * std::cos(30.0f * 3.14159265f / 180.0f);
    const engine::Vec2 expected[3] = {{-100.0f, 0.0f}, {-c30, -50.0f}, {-c30, 50.0f}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Exact equality works because the check runs in the very frame that created the cookies,
        // before they have moved.
        EXPECT_EQ(cookies[i]->getPosition(), hand);
        EXPECT_NEAR(cookies[i]->velocity.x, expected[i].x, 1e-3f);
        EXPECT_NEAR(cookies[i]->velocity.y, expected[i].y, 1e-3f);
        EXPECT_FLOAT_EQ(cookies[i]->lifeTime, 99.0f);
        // The cookies exist from the start of the throw but stay hidden; by 0.6 s the first one
        // must show.
        EXPECT_FALSE(cookies[i]->isVisible());
    }
    step(frames(0.6));
    EXPECT_TRUE(cookies[0]->isVisible());

    // Each next volley once the throw (1.05 s) is over.
    EXPECT_NEAR(untilStepChanges(harrek), 1.05 - 0.6, 0.05);
    EXPECT_EQ(harrek->step, 2);
    // The count is cumulative: the first volley is still in the level, so 3 + 3 here and 9 after
    // the third.
    EXPECT_EQ(projectiles(game).size(), 6u);
    untilStepChanges(harrek);
    EXPECT_EQ(harrek->step, 3);
    EXPECT_EQ(projectiles(game).size(), 9u);
}

TEST_F(BossBehaviourTest, HarrekFadesDropsBelowTheMapAndComesBackElsewhere) {
    GameScene* game = nullptr;
    Actor* harrek = arena(game, RecordType::BossHarrek);
    ASSERT_NE(harrek, nullptr);
    const engine::Vec2 start = harrek->getPosition();
    // Jumps straight to the state after the third volley instead of waiting through the stand and
    // the throws.
    harrek->step = 3;
    harrek->stepTimer = -1.0f; // the last volley has gone
    step(1);
    EXPECT_EQ(harrek->step, 4);
    step(frames(0.45));
    EXPECT_LT(harrek->getOpacity(), 40);
    untilStepChanges(harrek);
    EXPECT_EQ(harrek->step, 5);
    EXPECT_FLOAT_EQ(harrek->getPositionY(), -100.0f);
    EXPECT_NEAR(untilStepChanges(harrek), 3.0, 0.05);
    EXPECT_EQ(harrek->step, -1);
    EXPECT_NE(harrek->getPosition(), start);
    // The search needs an exact match, so the boss must stand on the waypoint itself, not near it.
    EXPECT_NE(
        std::find(seam(game).waypoints.begin(), seam(game).waypoints.end(), harrek->getPosition()),
        seam(game).waypoints.end());
    EXPECT_FLOAT_EQ(harrek->getScaleX(), 1.0f) << "the hero is to its left";
    step(frames(0.55));
    EXPECT_EQ(harrek->getOpacity(), 255);
}

TEST_F(BossBehaviourTest, HarrekHitPlaysTheHitThenFadesAndTeleports) {
    GameScene* game = nullptr;
    Actor* harrek = arena(game, RecordType::BossHarrek);
    ASSERT_NE(harrek, nullptr);
    const engine::Vec2 start = harrek->getPosition();
    // One second is well within the 5 s stand, so the hit interrupts step 0.
    step(frames(1.0));
    hit(harrek);
    EXPECT_FLOAT_EQ(harrek->getAnimDuration(AnimSlot::Hit), 1.2f);

    step(frames(1.15));
    EXPECT_EQ(harrek->currentAnim, AnimSlot::Hit) << "1.2 s of hit first";
    EXPECT_EQ(harrek->step, BossBehaviour::kHitStep);
    EXPECT_EQ(harrek->getOpacity(), 255);
    // Brings the total to 1.25 s, just past the 1.2 s animation.
    step(frames(0.1));
    EXPECT_EQ(harrek->step, 5) << "99 fades out and skips the drop";
    EXPECT_EQ(harrek->getPosition(), start);
    // After a hit, step 5 lasts 0.3 s, against 3 s when he has dropped below the map.
    EXPECT_NEAR(untilStepChanges(harrek, 1.0), 0.3, 0.05);
    EXPECT_EQ(harrek->step, -1);
    EXPECT_NE(harrek->getPosition(), start);
    EXPECT_NE(
        std::find(seam(game).waypoints.begin(), seam(game).waypoints.end(), harrek->getPosition()),
        seam(game).waypoints.end());
    EXPECT_LT(harrek->getOpacity(), 60);
    step(frames(0.55));
    EXPECT_EQ(harrek->getOpacity(), 255);
}

TEST_F(BossBehaviourTest, MebbinRunsClampedBetweenItsEnds) {
    GameScene* game = nullptr;
    Actor* mebbin = arena(game, RecordType::BossMebbin, 12);
    ASSERT_NE(mebbin, nullptr);
    const float lo = mebbin->pointA.x;
    const float hi = mebbin->pointB.x;
    // The hero on its right: it runs right at 300 px/s once it spins.
    putHero(game, engine::Vec2(hi + 600.0f, kEnemyY));
    // Already at an end, step 0 gave way at once to landing and standing, facing the hero
    // where he started, on its left.
    EXPECT_EQ(mebbin->step, 1);
    EXPECT_EQ(mebbin->speed, 1);
    EXPECT_NEAR(untilStepChanges(mebbin), 2.0, 0.05);
    EXPECT_EQ(mebbin->step, 2);
    // The sign runs against the x axis: -1 goes with running right, as the loop below shows, and
    // with the mirrored scale of -1.
    EXPECT_EQ(mebbin->speed, -1);
    EXPECT_FLOAT_EQ(mebbin->getScaleX(), -1.0f);
    step(frames(0.3));
    EXPECT_EQ(mebbin->currentAnim, AnimSlot::Special);
    float last = mebbin->getPositionX();
    int n = 0;
    // When the step changes, the && skips the increment, so n is exactly the number of frames
    // stepped.
    while (mebbin->step == 2 && n++ < 600) {
        step(1);
        EXPECT_GE(mebbin->getPositionX(), last);
        EXPECT_LE(mebbin->getPositionX(), hi);
        last = mebbin->getPositionX();
    }
    EXPECT_EQ(mebbin->step, -1) << "reaching B ends the run";
    EXPECT_FLOAT_EQ(mebbin->getPositionX(), hi);
    // The 0.3 s stepped before the loop already belongs to the run, so it is taken off the
    // expected time.
    EXPECT_NEAR(n / 60.0, (hi - lo) / 300.0 - 0.3, 0.1);

    // A hit leads back into the spinning run, at the hero now on its left.
    putHero(game, engine::Vec2(lo - 600.0f, kEnemyY));
    hit(mebbin);
    EXPECT_NEAR(untilStepChanges(mebbin), 1.4, 0.05);
    EXPECT_EQ(mebbin->step, 2);
    step(frames(0.3));
    EXPECT_EQ(mebbin->currentAnim, AnimSlot::Special);
    EXPECT_LT(mebbin->getPositionX(), hi);
}

TEST_F(BossBehaviourTest, BrakkRoundsEndInARingOfEight) {
    GameScene* game = nullptr;
    Actor* brakk = arena(game, RecordType::BossBrakk);
    ASSERT_NE(brakk, nullptr);
    EXPECT_EQ(brakk->waypointIndex, 1);
    const float warning = brakk->getAnimDuration(AnimSlot::Warning) + 1.0f; // 2.65 s
    const float special = brakk->getAnimDuration(AnimSlot::Special);        // 2.95 s
    // The step each expiry leads to and the time it waits, from the level's start.
    const struct {
        // The step reached, not the one waited in: {5, warning} means step 4 lasts 2.65 s and then
        // gives way to step 5.
        int step;
        double wait;
    } rounds[] = {
        // The level starts it at step 0: the first expiry fires from where it stands.
        {1, 2.0},      {2, 2.0},  {3, 0.5},     {4, 0.1},     {5, warning},  {6, 2.0},
        {7, 0.5},      {8, 0.1},  {9, warning}, {10, 2.0},    {11, 0.5},     {12, 0.1},
        {13, warning}, {14, 2.0}, {15, 0.5},    {16, 0.1},    {17, warning}, {18, special},
        {19, 3.0},     {-1, 0.5}, {0, 0.1},     {1, warning},
    };
    // Missiles leave the map as they fly; only the new ones are looked at.
    std::vector<engine::RefPtr<Actor>> seen;
    const auto newMissiles = [&] {
        std::vector<Actor*> fresh;
        for (Actor* m : projectiles(game)) {
            if (std::none_of(seen.begin(), seen.end(), [m](const auto& s) { return s == m; })) {
                fresh.push_back(m);
                // Holding a reference keeps a missile that left the map from being freed, so a new
                // one cannot get its address and pass for one already seen.
                seen.emplace_back(m);
            }
        }
        return fresh;
    };
    for (const auto& r : rounds) {
        SCOPED_TRACE(r.step);
        const engine::Vec2 before = brakk->getPosition();
        EXPECT_NEAR(untilStepChanges(brakk, 5.0), r.wait, 0.05);
        // Stops the test here, since later rows would be compared with the wrong step.
        ASSERT_EQ(brakk->step, r.step);
        const std::vector<Actor*> fresh = newMissiles();
        // Matches 1, 5, 9 and 13; the bound leaves out 17, which fires nothing. In C++ -1 % 4 is
        // -1, so the row for -1 does not match either.
        if (r.step % 4 == 1 && r.step < 16) {
            // One aimed missile from above its head, hidden for its throw.
            ASSERT_EQ(fresh.size(), 1u);
            Actor* m = fresh.front();
            // The direction is taken from the boss's own position, although the missile starts 50
            // above it.
            const engine::Vec2 aim =
                (game->player->getPosition() - brakk->getPosition()).getNormalized() * 100.0f;
            EXPECT_NEAR(m->velocity.x, aim.x, 1e-3f);
            EXPECT_NEAR(m->velocity.y, aim.y, 1e-3f);
            EXPECT_EQ(m->getPosition(), brakk->getPosition() + engine::Vec2(0.0f, 50.0f));
            EXPECT_FLOAT_EQ(m->getScaleX(), 0.5f);
            EXPECT_FALSE(m->isVisible());
            EXPECT_EQ(brakk->currentAnim, AnimSlot::Shoot);
        } else if (r.step == 18) {
            ASSERT_EQ(fresh.size(), 8u);
            for (int j = 0; j < 8; ++j) {
                const Actor* m = fresh[static_cast<size_t>(j)];
                // The ring starts to the right and turns by 45 degrees: j = 2 gives 90 degrees, a
                // velocity of (0, 100).
                const float a = static_cast<float>(j) * 45.0f * 3.14159265f / 180.0f;
                EXPECT_NEAR(m->velocity.x, 100.0f * std::cos(a), 1e-3f) << j;
                EXPECT_NEAR(m->velocity.y, 100.0f * std::sin(a), 1e-3f) << j;
                EXPECT_TRUE(m->isVisible());
            }
        } else {
            EXPECT_TRUE(fresh.empty());
        }
        if (r.step % 4 == 0 && r.step >= 0) {
            EXPECT_EQ(brakk->currentAnim, AnimSlot::Warning);
            EXPECT_EQ(brakk->getOpacity(), 255);
            // The earlier position was read while the boss was still below the map at y = -100.
            EXPECT_NE(brakk->getPosition(), before) << "teleported";
        }
        // Steps 3, 7, 11, 15 and -1 are the drops. Step 19 also leaves remainder 3, but there the
        // boss has just finished its ring, so the bound excludes it.
        if ((r.step % 4 == 3 && r.step < 16) || r.step == -1) {
            EXPECT_FLOAT_EQ(brakk->getPositionY(), -100.0f);
        }
    }
}

// The limit applies to the squared distance, so it is about 8.94 pixels: 8.9² = 79.21 is too near,
// while 8² + 4² = 80 is just enough.
TEST_F(BossBehaviourTest, TeleportTakesTheFirstPointAtLeastEightyAwaySquared) {
    GameScene* game = nullptr;
    Actor* brakk = arena(game, RecordType::BossBrakk);
    ASSERT_NE(brakk, nullptr);
    const engine::Vec2 at(1000.0f, 500.0f);
    const struct {
        const char* name;
        std::vector<engine::Vec2> points;
        bool moves;
        engine::Vec2 to;
    } cases[] = {
        {"no points", {}, false, at},
        {"only where it is", {at}, false, at},
        {"79.21 away squared", {at + engine::Vec2(8.9f, 0.0f)}, false, at},
        {"80 away squared", {at + engine::Vec2(8.0f, 4.0f)}, true, at + engine::Vec2(8.0f, 4.0f)},
        {"far, beside its own",
         {at, at + engine::Vec2(0.0f, 300.0f)},
         true,
         at + engine::Vec2(0.0f, 300.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case may have moved the boss, so each one starts again from the same spot.
        brakk->setPosition(at);
        seam(game).waypoints = c.points;
        LevelContext level = game->levelContext();
        EXPECT_EQ(BossBehaviour(level).teleport(*brakk), c.moves);
        // When nothing qualifies, the position must stay exactly as it was.
        EXPECT_EQ(brakk->getPosition(), c.to);
    }
}

} // namespace
} // namespace tolvane::test
