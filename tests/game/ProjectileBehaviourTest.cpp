// Projectiles in flight: their life, their fade, and leaving the map at its sides.
#include "game/ProjectileBehaviour.h"

#include "tests/game/ActorBehaviourTestBase.h"

namespace tolvane::test {
namespace {

class ProjectileBehaviourTest : public ActorBehaviourTestBase {
protected:
    // A visible projectile added last to the map's layer of record actors, so the pass meets
    // it before them.
    Actor* launch(GameScene* game, const engine::Vec2& at, const engine::Vec2& velocity,
                  float life = 4.0f) {
        // The node holds no reference of its own here: the map keeps the shot alive once it is
        // added, so a test that looks at a shot after it has left must hold a RefPtr.
        Actor* shot = ProjectileBehaviour::create("balance_ball_01.png", life, at, velocity);
        ProjectileBehaviour::attachCircle(*shot, 18.0f, engine::Vec2::ZERO);
        game->map->addChild(shot, ProjectileBehaviour::kZ);
        return shot;
    }
    // A jumping hazard in the same layer: its countdown moves on every pass that reaches it.
    GameScene* withHazard() {
        return level({rec(RecordType::JumpingHazard, 10, kLine, 10, kLine, 0, 100)});
    }
};

TEST_F(ProjectileBehaviourTest, LeavingAtASideEndsThePassThatFrame) {
    // At a sixtieth of a second a frame, a speed of 120 moves a shot 2 units a pass. From width -
    // 1 it ends at width + 1 and leaves; from width - 2 it lands exactly on width and stays. On
    // the left, 1 - 2 gives -1, which is outside.
    const float width = kTile * kMapW;
    const struct {
        const char* name;
        engine::Vec2 at;
        engine::Vec2 velocity;
        bool leaves;
    } cases[] = {
        {"past the right edge", {width - 1.0f, 500.0f}, {120.0f, 0.0f}, true},
        {"past the left edge", {1.0f, 500.0f}, {-120.0f, 0.0f}, true},
        {"onto the right edge", {width - 2.0f, 500.0f}, {120.0f, 0.0f}, false},
        {"off the top: only its life ends it", {500.0f, 1919.0f}, {0.0f, 120.0f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameScene* game = withHazard();
        ASSERT_NE(game, nullptr);
        Actor* hazard = first(game, RecordType::JumpingHazard);
        ASSERT_NE(hazard, nullptr);
        engine::RefPtr<Actor> shot(launch(game, c.at, c.velocity));
        const float before = hazard->cycleTimer;
        game->handleActors(kFrame);
        EXPECT_EQ(shot->getParent() == nullptr, c.leaves);
        // The hazard's countdown tells whether the pass went on past the shot: it stands still
        // exactly when the shot left.
        EXPECT_EQ(hazard->cycleTimer == before, c.leaves)
            << "the actors after it wait for the next pass";
        game->handleActors(kFrame);
        // The comparison is with the value from before the first pass. The shot on the right edge
        // may leave in this second pass and end it early, but by then the hazard has already moved
        // once.
        EXPECT_NE(hazard->cycleTimer, before);
    }
}

TEST_F(ProjectileBehaviourTest, FlightFadesOutAtTheEndOfItsLife) {
    GameScene* game = level({});
    ASSERT_NE(game, nullptr);
    engine::RefPtr<Actor> shot(launch(game, {1000.0f, 800.0f}, {60.0f, -30.0f}, 0.5f));
    // The life of 0.5 s is not used up yet, so the shot is opaque, and x is near 1000 + 27. The
    // tolerance of 1.5 allows for about one frame of flight.
    step(frames(0.45));
    EXPECT_EQ(shot->getOpacity(), 255);
    EXPECT_NEAR(shot->getPositionX(), 1000.0f + 60.0f * 0.45f, 1.5f);
    // About 0.55 s in all: the life is over, yet the shot stays on the map until the fade is done.
    step(frames(0.1));
    EXPECT_LT(shot->getOpacity(), 255) << "fading";
    EXPECT_NE(shot->getParent(), nullptr);
    const float x = shot->getPositionX();
    step(3);
    EXPECT_GT(shot->getPositionX(), x) << "it keeps flying while it fades";
    // By about 0.7 s the fade must have ended and taken the shot off the map.
    step(frames(0.1));
    EXPECT_EQ(shot->getParent(), nullptr);
}

TEST_F(ProjectileBehaviourTest, HiddenOrStillProjectilesAreLeftAlone) {
    GameScene* game = level({});
    ASSERT_NE(game, nullptr);
    Actor* hidden = launch(game, {1000.0f, 800.0f}, {60.0f, 0.0f}, 0.5f);
    hidden->setVisible(false);
    Actor* still = launch(game, {1200.0f, 800.0f}, engine::Vec2::ZERO, 0.5f);
    // Twice the life passes, so a countdown that ran would have ended both shots.
    step(frames(1.0));
    for (Actor* shot : {hidden, still}) {
        EXPECT_NE(shot->getParent(), nullptr);
        EXPECT_FLOAT_EQ(shot->lifeTime, 0.5f);
    }
    // Only the hidden shot has a speed, so only its position can show that flight was skipped.
    EXPECT_EQ(hidden->getPosition(), engine::Vec2(1000.0f, 800.0f));
}

} // namespace
} // namespace tolvane::test
