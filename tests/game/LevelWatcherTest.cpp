/*
 * Writes small TMX levels into a temporary folder and lets a LevelWatcher poll one while the game
 * runs. A good save has to rebuild the level and restart it, a broken save has to leave the
 * running scene alone and report its error, and destroying the watcher has to remove the files it
 * wrote. One watcher lives through the whole first test, so its rebuild count carries over from
 * step to step. The second test covers the lookup of a source by level number.
 */
#include "game/LevelWatcher.h"

#include "engine/system/Director.h"
#include "tests/game/GameSceneTestBase.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>

namespace {

using tolvane::test::GameSceneTestBase;

// A level source of the test map's size with a floor, the hero's start at column `heroX` and
// whatever else the test adds.
std::string source(int heroX, const std::string& more = "") {
    // The first cell has no comma before it, so the loop starts at 1 and the list holds 30 * 12 =
    // 360 values.
    std::string csv = "0";
    for (int i = 1; i < 30 * 12; ++i) {
        csv += ",0";
    }
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" renderorder="right-down" width="30" height="12" tilewidth="160" tileheight="160" infinite="0">
 <layer id="1" name="ground" width="30" height="12"><data encoding="csv">)" +
           csv + R"(</data></layer>
 <objectgroup id="2" name="records">
  <object id="1" type="floor_low" x="0" y="1600" width="4800" height="160"/>
  <object id="2" type="hero_start" x=")" +
           std::to_string(heroX * 160) + R"(" y="1440"/>)" + more + R"(
 </objectgroup>
</map>
)";
}

class LevelWatcherTest : public GameSceneTestBase {
protected:
    // The stream is a temporary, so the file is flushed and closed before the next frame can poll
    // it.
    void writeSource(const std::string& text) { std::ofstream(src_) << text; }
    // Looked up afresh on each call, because a restart replaces the scene.
    GameScene* running() { return find<GameScene>(); }

    tolvane::test::TempDir sources_;
    std::filesystem::path src_ = sources_.file("level77.tmx");
};

TEST_F(LevelWatcherTest, ASavedSourceRestartsTheLevelAndABrokenOneKeepsIt) {
    writeSource(source(2));
    auto watcher = std::make_unique<LevelWatcher>(kTestLevel, src_, writablePath(), [] {
        engine::Director::getInstance()->replaceScene(GameScene::createScene(kTestLevel));
    });
    // The first build is asked for by hand, before the level is loaded, and counts as rebuild 1.
    ASSERT_TRUE(watcher->rebuild());
    ASSERT_NE(build(kTestLevel), nullptr);
    EXPECT_FLOAT_EQ(running()->startPos.x, 2 * kTile + kTile / 2);
    watcher->start();

    stepSeconds(1.0); // nothing changed: the same scene plays on
    GameScene* first = running();
    EXPECT_EQ(watcher->rebuilds(), 1);

    writeSource(source(6));
    stepSeconds(LevelWatcher::kPollSeconds * 2);
    ASSERT_NE(running(), first);
    EXPECT_FLOAT_EQ(running()->startPos.x, 6 * kTile + kTile / 2);
    EXPECT_EQ(watcher->rebuilds(), 2);

    GameScene* second = running();
    writeSource(source(9, R"(<object id="3" type="enemy_dragon" x="0" y="0"/>)"));
    stepSeconds(LevelWatcher::kPollSeconds * 2);
    EXPECT_EQ(running(), second);
    EXPECT_NE(watcher->lastError().find("object 3: unknown record type \"enemy_dragon\""),
              std::string::npos)
        << watcher->lastError();
    // A failed build is not counted, so the third source leaves the number at 2.
    EXPECT_EQ(watcher->rebuilds(), 2);

    // Mended, it plays again; and the files it wrote go with the watcher.
    writeSource(source(4));
    stepSeconds(LevelWatcher::kPollSeconds * 2);
    EXPECT_FLOAT_EQ(running()->startPos.x, 4 * kTile + kTile / 2);
    EXPECT_TRUE(watcher->lastError().empty());
    // Without this check the two that follow the reset would also pass if nothing had ever been
    // written.
    ASSERT_TRUE(std::filesystem::exists(writablePath() + levelName(kTestLevel, "bin")));
    watcher.reset();
    EXPECT_FALSE(std::filesystem::exists(writablePath() + levelName(kTestLevel, "bin")));
    EXPECT_FALSE(std::filesystem::exists(writablePath() + levelName(kTestLevel, "tmx")));
}

TEST_F(LevelWatcherTest, FindsTheSourceUnderTheWorkingFolderOrTheTree) {
    const std::filesystem::path tree = sources_.path();
    std::filesystem::create_directories(tree / "levels");
    std::ofstream(tree / "levels" / "level03.tmx") << source(1);
    EXPECT_EQ(LevelWatcher::findSource(3, tree), tree / "levels" / "level03.tmx");
    // A level without a source gives an empty path.
    EXPECT_TRUE(LevelWatcher::findSource(4, tree).empty());
}

} // namespace
