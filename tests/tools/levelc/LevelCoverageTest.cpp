/*
 * Checks the account of which record types and enemy classes no level uses. The first tests pass
 * hand-made sets of types to LevelCoverage::of; the last writes small files to a temporary folder
 * and lets ofFolder collect the sets from them. The result is examined both through its lists and
 * through its text report.
 */
#include "tools/levelc/LevelCoverage.h"

#include "tests/support/TempDir.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// Every record type the game knows, in one level.
std::set<int> everyType() {
    // The types come from the game's own name table, so a type added there is covered without a
    // change here.
    std::set<int> all;
    for (const auto& n : RecordType::kNames) {
        all.insert(n.type);
    }
    return all;
}

TEST(LevelCoverage, NamesWhatNoLevelUses) {
    std::set<int> most = everyType();
    most.erase(RecordType::BossMebbin);
    most.erase(RecordType::SportOutfit);
    // Level01's three types are also in the second set, so just the two erased ones stay unused.
    // The outfit is no enemy, hence only MebbinEnemy appears among the classes.
    const auto coverage = LevelCoverage::of({{"level01.tmx", {1, 5, 6}}, {"level02.tmx", most}});
    EXPECT_FALSE(coverage.complete());
    EXPECT_EQ(coverage.unusedTypes,
              (std::vector<int>{RecordType::SportOutfit, RecordType::BossMebbin}));
    EXPECT_EQ(coverage.unusedEnemies, (std::vector<std::string_view>{"MebbinEnemy"}));
    const std::string report = coverage.report();
    EXPECT_NE(report.find("record types no level uses: sport_outfit boss_mebbin\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("enemy classes no level uses: MebbinEnemy\n"), std::string::npos);
    EXPECT_NE(
        report.find("level01.tmx\n  records: floor_low hero_start exit_flag\n  enemies: none"),
        std::string::npos)
        << report;
}

TEST(LevelCoverage, EveryTypeSomewhereIsComplete) {
    const auto coverage = LevelCoverage::of({{"level01.tmx", everyType()}});
    EXPECT_TRUE(coverage.complete()) << coverage.report();
    EXPECT_NE(coverage.report().find("enemy classes no level uses: none"), std::string::npos);
    EXPECT_NE(coverage.report().find("StumpingEnemy"), std::string::npos);
}

TEST(LevelCoverage, ReadsOnlyLevelSourcesOfTheFolderAndReportsBrokenOnes) {
    tolvane::test::TempDir dir;
    const std::string good = R"(<map width="4" height="4" tilewidth="160" tileheight="160">
 <objectgroup name="records"><object id="1" type="enemy_tuffle" x="0" y="320"/></objectgroup>
</map>)";
    // Each temporary stream closes at the end of its statement, so the files are complete on disk
    // before ofFolder reads them.
    std::ofstream(dir.file("level02.tmx")) << good;
    std::ofstream(dir.file("levelx.tmx")) << good;   // not a level name: left out
    std::ofstream(dir.file("notes.txt")) << "hello"; // nor this
    std::ofstream(dir.file("level03.tmx")) << "<map>";
    const auto coverage = LevelCoverage::ofFolder(dir.path());
    ASSERT_EQ(coverage.levels.size(), 1u);
    EXPECT_EQ(coverage.levels[0].level, "level02.tmx");
    EXPECT_EQ(coverage.levels[0].types, (std::set<int>{RecordType::EnemyTuffle}));
    // The unclosed map gives an error entry and no level, while the good file beside it is still
    // read.
    ASSERT_EQ(coverage.errors.size(), 1u);
    EXPECT_NE(coverage.errors[0].find("level03.tmx"), std::string::npos);
    EXPECT_FALSE(coverage.complete());
    EXPECT_EQ(
        std::count(coverage.unusedEnemies.begin(), coverage.unusedEnemies.end(), "TuffleEnemy"), 0);
}

} // namespace
