// Every level is won by its recorded replay (levels/replays/levelNN.replay), played headless in
// this process the way the program plays it. A change to a level, or to the gameplay, that
// breaks a replay fails here with the level's name; re-record it with tolvane-route.
#include "app/LevelRun.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kLevels = 35;
// Levels whose design does not allow three stars with the replay's route.
const std::set<int> kFewerStars = {};

// "level07", as the level's files are named.
std::string nameOf(int level) {
    char name[16];
    std::snprintf(name, sizeof name, "level%02d", level);
    return name;
}

std::string replayOf(int level) {
    char name[64];
    std::snprintf(name, sizeof name, "/levels/replays/level%02d.replay", level);
    return std::string(TOLVANE_SOURCE_DIR) + name;
}

TEST(AllLevelsReplayTest, EveryLevelIsWonByItsReplay) {
    std::printf("| level | won | stars | time left | coins | frames |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (int level = 1; level <= kLevels; ++level) {
        const std::string replay = replayOf(level);
        ASSERT_TRUE(std::filesystem::exists(replay)) << nameOf(level) << " has no replay";
        LevelRun run;
        run.level = level;
        run.replay = replay;
        run.maxFrames = 60 * 540; // the longest time limit and a minute more
        const LevelRunResult r = playLevel(run);
        std::printf("| %02d | %s | %d | %.1f s | %d | %llu |\n", level, r.won ? "yes" : "NO",
                    r.stars, r.timeLeft, r.coins, static_cast<unsigned long long>(r.frames));
        std::fflush(stdout);
        EXPECT_TRUE(r.problem.empty()) << nameOf(level) << ": " << r.problem;
        EXPECT_TRUE(r.won) << nameOf(level) << ".tmx: its replay no longer wins (it stopped "
                           << "after " << r.frames << " frames with " << r.lives << " lives, "
                           << r.chestsLeft << " chests and " << r.itemsLeft << " items left)";
        if (r.won && !kFewerStars.count(level)) {
            EXPECT_EQ(r.stars, 3) << nameOf(level) << ": won with " << r.stars << " stars";
        }
    }
}

} // namespace
