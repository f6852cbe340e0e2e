// The soak's invariants, each seen to break where it should and to hold where it should not,
// on small levels whose physics is held still, so the hero stays where the test puts him.
#include "app/soak/LevelInvariants.h"

#include "engine/input/EventKeyboard.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/game/GameSceneTestBase.h"

namespace tolvane::test {
namespace {

namespace T = RecordType;
using Key = engine::EventKeyboard::KeyCode;
constexpr double kFrame = 1.0 / 60.0;

class LevelInvariantsTest : public GameSceneTestBase {
protected:
    GameScene* stillLevel(const std::vector<LevelRecord>& records) {
        GameScene* game = buildWith(records);
        if (game) {
            runningScene()->getPhysicsWorld()->setSpeed(0.0f);
        }
        return game;
    }
    // Frames until the invariants report, at most `seconds` of them; the report, or empty.
    std::string runFor(double seconds, double* took = nullptr) {
        LevelInvariants invariants;
        for (int f = 0; f < static_cast<int>(seconds * 60.0); ++f) {
            step();
            if (std::string broken = invariants.check(kFrame); !broken.empty()) {
                if (took) {
                    *took = (f + 1) * kFrame;
                }
                return broken;
            }
        }
        return {};
    }
};

// Sunk: his feet inside a floor's box, or his body in a wall, for more than half a second.
TEST_F(LevelInvariantsTest, TheHeroSunkIntoAFloorOrAWallIsReportedAfterHalfASecond) {
    const struct {
        engine::Vec2 at;
        const char* report; // empty: none
    } cases[] = {
        // Low floor on line 8: top at 568 (row 3). Feet 32 px below his centre.
        {{3.5f * kTile, 568.0f + 32.0f - 40.0f}, "40 px deep in the floor box"},
        {{3.5f * kTile, 568.0f + 32.0f - 3.0f}, ""},  // standing on it, within a few pixels
        {{3.5f * kTile, 568.0f - 104.0f - 2.0f}, ""}, // under it: passing up through it
        // Wall in the left half of column 6, lines 4..7; his body lies behind his centre.
        {{6.0f * kTile + 40.0f, 900.0f}, "deep in the wall box"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        GameScene* game = stillLevel(
            {rec(T::FloorLow, 0, 8, 4, 8), rec(T::WallLeft, 6, 4, 6, 7), rec(T::HeroStart, 2, 7)});
        ASSERT_NE(game, nullptr);
        game->player->setPosition(c.at);
        double took = 0.0;
        const std::string report = runFor(2.0, &took);
        if (*c.report == 0) {
            EXPECT_EQ(report, "");
            continue;
        }
        EXPECT_NE(report.find(c.report), std::string::npos) << report;
        EXPECT_NEAR(took, LevelInvariants::kSunkSeconds, 2 * kFrame);
    }
}

// Stuck: pushed one way for five seconds without moving, when he is not standing against
// something in his way.
TEST_F(LevelInvariantsTest, AHeroPushedAndNotMovingIsStuckUnlessSomethingStopsHim) {
    // Standing on the floor; his body's front edge 16 px ahead of his centre.
    const struct {
        const char* name;
        bool wall;
        float frontEdge;
        bool stuck;
    } cases[] = {
        {"nothing in his way", false, 3.0f * kTile, true},
        {"against a wall", true, 3.0f * kTile, false},
        // The border is an edge 10 px thick on the map's side.
        {"against the map's side", false, kMapW * kTile - 10.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<LevelRecord> records{rec(T::FloorLow, 0, 8, 29, 8), rec(T::HeroStart, 1, 7)};
        if (c.wall) {
            records.push_back(rec(T::WallLeft, 3, 5, 3, 7));
        }
        GameScene* game = stillLevel(records);
        ASSERT_NE(game, nullptr);
        game->player->setPosition(c.frontEdge + 16.0f, 600.0f);
        keyPressed(Key::KEY_RIGHT_ARROW);
        double took = 0.0;
        const std::string report = runFor(7.0, &took);
        keyReleased(Key::KEY_RIGHT_ARROW);
        if (!c.stuck) {
            EXPECT_EQ(report, "");
            continue;
        }
        EXPECT_NE(report.find("pushed right"), std::string::npos) << report;
        EXPECT_NEAR(took, LevelInvariants::kStuckSeconds, 2 * kFrame);
    }
}

// Gone: an actor outside the map for longer than anything of a level stays there.
TEST_F(LevelInvariantsTest, AnActorOutsideTheMapForGoodIsReported) {
    for (const bool comesBack : {false, true}) {
        SCOPED_TRACE(comesBack ? "comes back" : "stays out");
        GameScene* game = stillLevel(
            {rec(T::FloorLow, 0, 8, 29, 8), rec(T::HeroStart, 3, 7), rec(T::Coin, 10, 7)});
        ASSERT_NE(game, nullptr);
        Actor* coin = actorsOfType(game, T::Coin).front();
        const engine::Vec2 home = coin->getPosition();
        coin->setPosition(home.x, -2000.0f);
        LevelInvariants invariants;
        std::string report;
        const int frames = static_cast<int>((LevelInvariants::kGoneSeconds + 1.0) * 60.0);
        for (int f = 0; f < frames && report.empty(); ++f) {
            if (comesBack && f == frames / 2) {
                coin->setPosition(home);
            }
            step();
            report = invariants.check(kFrame);
        }
        if (comesBack) {
            EXPECT_EQ(report, "");
        } else {
            EXPECT_NE(report.find("record type 29"), std::string::npos) << report;
            EXPECT_NE(report.find("outside the map"), std::string::npos) << report;
        }
    }
}

} // namespace
} // namespace tolvane::test
