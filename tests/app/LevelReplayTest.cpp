// The program itself plays level 1 from a recorded keyboard replay and wins it: the store
// keeps the stars and the progress, and the analytics log has the win.
#include "engine/system/UserDefault.h"
#include "services/SavedKeys.h"
#include "tests/support/HeadlessTest.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace tolvane::test {
namespace {

class LevelReplayTest : public HeadlessTest {
protected:
    // Runs the game headless on the writable folder of this test; its exit status.
    int play(int level, const std::string& replay, int frames) {
        engine::UserDefault::destroyInstance(); // the game owns the store while it runs
        const std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") +
                                    TOLVANE_PROGRAM + "' --headless --ads=none --level " +
                                    std::to_string(level) + " --frames " + std::to_string(frames) +
                                    " --replay '" + replay + "' --data-dir '" + writablePath() +
                                    "' > '" + writablePath() + "run.txt' 2>&1";
        return std::system(command.c_str());
    }
    std::string file(const std::string& name) const {
        std::ifstream in(writablePath() + name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(LevelReplayTest, LevelOneIsWonFromTheKeyboard) {
    const std::string replay = std::string(TOLVANE_SOURCE_DIR) + "/levels/replays/level01.replay";
    ASSERT_EQ(play(1, replay, 1800), 0) << file("run.txt");

    const std::string analytics = file("analytics.jsonl");
    EXPECT_NE(analytics.find("\"event\":\"LevelSuccess01\""), std::string::npos)
        << analytics << file("run.txt");
    EXPECT_NE(analytics.find("\"stars\":\"3\""), std::string::npos) << analytics;
    EXPECT_EQ(analytics.find("LevelGameOver"), std::string::npos) << "no death on the way";

    engine::UserDefault* store = engine::UserDefault::getInstance();
    EXPECT_EQ(store->getIntegerForKey("saved_level_01_stars", 0), 3);
    EXPECT_EQ(store->getIntegerForKey(SavedKeys::SAVED_MAX_LEVEL, 0), 1);
    EXPECT_EQ(store->getIntegerForKey(SavedKeys::SAVED_COINS, 0), 50) << "the chest's coins";
}

} // namespace
} // namespace tolvane::test
