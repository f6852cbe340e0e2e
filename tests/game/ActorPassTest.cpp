// The per-frame pass over the actors ends in the frame something is thrown or spawned: the
// actors it had not reached yet wait for the next frame.
#include "tests/game/ActorBehaviourTestBase.h"

namespace tolvane::test {
namespace {

class ActorPassTest : public ActorBehaviourTestBase {};

TEST_F(ActorPassTest, ThrowsAndSpawnsEndThePassForTheActorsNotYetReached) {
    namespace T = RecordType;
    // The stamping ball is drawn under the throwers and their projectiles, so it comes before
    // them in the map and the pass (from the last child to the first) reaches it after the
    // thrower, and after where a new projectile goes; its timer runs down in every frame the
    // pass reaches it.
    const struct {
        const char* what;
        std::vector<LevelRecord> thrower;
        double seconds; // before its first throw
    } cases[] = {
        {"an enemy's throw", {rec(T::EnemyPomfo, 6, kLine, 5, kLine, 10, 1)}, 1.0},
        {"a boss's volley",
         {rec(T::BossPoint, 4, kLine), rec(T::BossHarrek, 8, kLine, 8, kLine),
          rec(T::BossPoint, 12, kLine)},
         9.0},
        {"a boss's missile",
         {rec(T::BossPoint, 4, kLine), rec(T::BossBrakk, 8, kLine, 8, kLine),
          rec(T::BossPoint, 12, kLine)},
         5.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<LevelRecord> records{rec(T::StampingBall, 16, 6, 16, 8)};
        records.insert(records.end(), c.thrower.begin(), c.thrower.end());
        GameScene* game = level(records);
        ASSERT_NE(game, nullptr);
        Actor* ball = first(game, T::StampingBall);
        ASSERT_NE(ball, nullptr);
        putHero(game, {6.0f * kTile - 300.0f, kEnemyY});
        int throws = 0;
        int stillFrames = 0; // with the ball not reached
        for (int f = 0; f < frames(c.seconds) && throws == 0; ++f) {
            const size_t before = projectiles(game).size();
            const float timer = ball->cycleTimer;
            step();
            const bool reached = ball->cycleTimer != timer;
            if (projectiles(game).size() > before) {
                ++throws;
                EXPECT_FALSE(reached) << "the ball was reached in the frame of the throw";
            } else if (!reached) {
                ++stillFrames;
            }
        }
        EXPECT_EQ(throws, 1);
        EXPECT_EQ(stillFrames, 0) << "in every other frame the pass reached the ball";
    }
}

} // namespace
} // namespace tolvane::test
