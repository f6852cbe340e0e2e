// The files a player's phone keeps or is shipped (a compiled level, a replay, the store) read
// the same whichever processor wrote them. tests/app/processors/NAME holds the files the build
// for that processor made (scripts/processor-fixtures); every build reads all of them, so
// x86-64 reads what the ARM builds wrote and the other way round.
#include "engine/input/InputReplay.h"
#include "engine/system/UserDefaultStore.h"
#include "levelformat/LevelFile.h"
#include "levelformat/LevelSource.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace tolvane::test {
namespace {

const char* const kProcessors[] = {"x86-64", "arm64", "armhf"};

std::string fixture(const std::string& name) {
    return std::string(TOLVANE_SOURCE_DIR) + "/tests/app/processors/" + name;
}

std::vector<uint8_t> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string textOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The store as the game reads it at start, from a copy (opening may write to the file).
std::unordered_map<std::string, engine::UserDefaultStore::Value> storeOf(const std::string& path) {
    TempDir dir("tolvane-processor-store");
    std::filesystem::copy_file(path, dir.file("store.sqlite"));
    engine::UserDefaultStore store(dir.file("store.sqlite"));
    EXPECT_TRUE(store.isOpen()) << path;
    EXPECT_TRUE(store.movedAsidePath().empty()) << path << " was taken for damaged";
    return store.takeLoaded();
}

TEST(FilesFromOtherProcessorsTest, ALevelFileHoldsTheSameRecordsAsItsSourceCompiledHere) {
    const LevelSourceResult source = LevelSource::compileFile(fixture("level.tmx"));
    ASSERT_TRUE(source.ok()) << source.error;
    const std::vector<uint8_t> here = LevelFile::write(source.records);
    for (const char* processor : kProcessors) {
        SCOPED_TRACE(processor);
        const std::vector<uint8_t> bytes = bytesOf(fixture(processor) + "/level.bin");
        EXPECT_EQ(bytes, here);
        EXPECT_EQ(LevelFile::parse(bytes), source.records);
    }
    // The fields a signed char or the byte order would change, as written in the source.
    ASSERT_EQ(source.records.size(), 5u);
    const LevelRecord& track = source.records[2];
    EXPECT_EQ(track.x2, -3);
    EXPECT_EQ(track.y2, -128);
    EXPECT_EQ(track.param16, 4660);
    EXPECT_EQ(track.param8, -100);
    EXPECT_EQ(source.records[3].param16, 65535);
    EXPECT_EQ(source.records[3].param8, -1);
}

// The entries as the game reads them, one formatted line each.
std::vector<std::string> entriesOf(const engine::InputReplay& replay) {
    std::vector<std::string> lines;
    for (const auto& entry : replay.entries()) {
        lines.push_back(engine::InputReplay::format(entry));
    }
    return lines;
}

TEST(FilesFromOtherProcessorsTest, ARecordedReplayReadsTheSameAndIsWrittenTheSame) {
    // touches.replay was recorded from the file of that name beside the processors' folders:
    // fractional and negative coordinates, a touch id, a gamepad button, a custom event.
    const engine::InputReplay source =
        engine::InputReplay::parse(textOf(fixture("touches.replay")));
    for (const char* recorded : {"level01.replay", "touches.replay"}) {
        const std::string reference = textOf(fixture("x86-64/") + recorded);
        const engine::InputReplay x86 = engine::InputReplay::parse(reference);
        ASSERT_FALSE(x86.entries().empty()) << recorded;
        for (const char* processor : kProcessors) {
            SCOPED_TRACE(std::string(processor) + "/" + recorded);
            const std::string text = textOf(fixture(processor) + "/" + recorded);
            const engine::InputReplay replay = engine::InputReplay::parse(text);
            EXPECT_TRUE(replay.errors().empty());
            EXPECT_EQ(replay.level(), x86.level());
            EXPECT_EQ(replay.seed(), x86.seed());
            EXPECT_EQ(entriesOf(replay), entriesOf(x86));
            EXPECT_EQ(text, reference); // every processor's recorder writes the same bytes
            if (recorded == std::string("touches.replay")) {
                ASSERT_EQ(replay.entries().size(), source.entries().size());
                for (size_t i = 0; i < replay.entries().size(); ++i) {
                    EXPECT_EQ(replay.entries()[i].location, source.entries()[i].location) << i;
                    EXPECT_EQ(replay.entries()[i].touchId, source.entries()[i].touchId) << i;
                }
                EXPECT_EQ(entriesOf(replay), entriesOf(source));
            }
        }
    }
}

TEST(FilesFromOtherProcessorsTest, AStoreReadsTheSameValues) {
    using Value = engine::UserDefaultStore::Value;
    const auto x86 = storeOf(fixture("x86-64/store.sqlite"));
    for (const char* processor : kProcessors) {
        SCOPED_TRACE(processor);
        const auto store = storeOf(fixture(processor) + "/store.sqlite");
        EXPECT_EQ(store, x86);
        // Level 1 won with three stars, as every processor's run of its replay ends.
        ASSERT_EQ(store.count("saved_level_01_stars"), 1u);
        EXPECT_EQ(store.at("saved_level_01_stars"), Value(int64_t{3}));
        ASSERT_EQ(store.count("saved_max_level"), 1u);
        EXPECT_EQ(store.at("saved_max_level"), Value(int64_t{1}));
    }
}

} // namespace
} // namespace tolvane::test
