/*
 * Feeds small Tiled maps, written as text, through LevelSource::compileText and checks the
 * records, warnings and error that come back. Pixel positions become cells by dividing by the 64
 * px tile size, so most expected numbers can be worked out from the XML beside them. Bad input
 * must give an error that begins with the file name, while doubtful placement gives only a warning
 * and keeps its record. The compiled records are also written to bytes by LevelFile and parsed
 * back, and the last test gives that parser short and overlong data directly.
 */
#include "levelformat/LevelSource.h"

#include "levelformat/LevelFile.h"
#include "tools/levelc/RecordText.h"

#include <gtest/gtest.h>

namespace {

// A 20 x 10 map of 64 px tiles with the given objects in its "records" layer.
std::string mapWith(const std::string& objects) {
    // The raw string opens directly with the XML declaration because nothing, not even a line
    // break, may stand before it in a document.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" width="20" height="10" tilewidth="64" tileheight="64">
 <objectgroup id="2" name="records">)" +
           objects + R"(</objectgroup>
</map>)";
}

TEST(LevelSource, CompilesNamesNumbersCellsAndProperties) {
    const auto result = LevelSource::compileText(mapWith(R"(
  <object id="1" name="ground" type="floor_low" x="192" y="512" width="320" height="64"/>
  <object id="2" type="5" x="70" y="450"/>
  <object id="3" class="enemy_frog" x="640" y="448">
   <properties>
    <property name="x2" type="int" value="14"/>
    <property name="param16" type="int" value="300"/>
    <property name="param8" type="int" value="-5"/>
   </properties>
  </object>
  <object id="4" type="conveyor" gid="3" x="128" y="320" width="192" height="64"/>)"),
                                                 "t.tmx");
    // Fatal checks come first because the lines below index the records.
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_EQ(result.records.size(), 4u);
    // A rectangle over columns 3..7 of line 8 gives its last cell as the second cell.
    EXPECT_EQ(result.records[0], (LevelRecord{1, 3, 8, 7, 8, 0, 0}));
    EXPECT_EQ(result.records[1], (LevelRecord{5, 1, 7, 1, 7, 0, 0}));
    EXPECT_EQ(result.records[2], (LevelRecord{40, 10, 7, 14, 7, 300, -5}));
    // Tile objects are anchored at their bottom-left corner.
    EXPECT_EQ(result.records[3], (LevelRecord{15, 2, 4, 4, 4, 0, 0}));
}

// Uses 65535, the largest param16, so a signed or narrowed value anywhere on the way would show up
// as a difference.
TEST(LevelSource, RoundTripsThroughTheObjectFileAndTheDump) {
    const auto result = LevelSource::compileText(
        mapWith(R"(<object id="9" type="pit" x="0" y="576" width="128" height="64">
   <properties><property name="param16" value="65535"/></properties></object>)"),
        "t.tmx");
    ASSERT_TRUE(result.ok()) << result.error;
    const auto bytes = LevelFile::write(result.records);
    // One count byte plus one record of eight: type, x, y, x2 and y2 take a byte each, param16 two
    // and param8 one.
    ASSERT_EQ(bytes.size(), 9u);
    EXPECT_EQ(bytes[0], 1);
    const auto back = LevelFile::parse(bytes);
    ASSERT_EQ(back, result.records);
    EXPECT_EQ(recordToText(back[0]),
              "pit              type=88 x=0 y=9 x2=1 y2=9 param16=65535 param8=0");
}

// Each source has a single fault, so the message found can only come from that fault.
TEST(LevelSource, BadSourcesNameTheObjectAndTheProblem) {
    struct Case {
        const char* source;
        const char* message;
    };
    // The limits follow from the field widths: 9000 / 64 gives cell 140, past the signed byte's
    // 127, and 128 is the first param8 too large. The "nan" and "1e300" rows do read as
    // floating-point numbers, but no cell can be computed from them.
    const Case cases[] = {
        {R"(<object id="4" name="bob" type="dragon" x="0" y="0"/>)",
         "object 4 'bob': unknown record type \"dragon\""},
        {R"(<object id="5" x="0" y="0"/>)", "object 5: has no type"},
        {R"(<object id="6" type="300" x="0" y="0"/>)", "type 300 does not fit a signed byte"},
        {R"(<object id="7" type="coin" x="9000" y="0"/>)", "x = 140 is out of range -128..127"},
        {R"(<object id="8" type="coin" x="0" y="0"><properties>
             <property name="param16" value="70000"/></properties></object>)",
         "param16 = 70000 is out of range 0..65535"},
        {R"(<object id="9" type="coin" x="0" y="0"><properties>
             <property name="param8" value="128"/></properties></object>)",
         "param8 = 128 is out of range -128..127"},
        {R"(<object id="10" type="coin" x="0" y="0"><properties>
             <property name="y2" value="two"/></properties></object>)",
         "property y2 = \"two\" is not an integer"},
        {R"(<object id="11" type="coin" x="nan" y="0"/>)",
         "object 11: position or size is not a usable number of pixels"},
        {R"(<object id="12" type="coin" x="0" y="0" width="1e300" height="64"/>)",
         "object 12: position or size is not a usable number of pixels"},
    };
    for (const auto& c : cases) {
        const auto result = LevelSource::compileText(mapWith(c.source), "bad.tmx");
        EXPECT_FALSE(result.ok()) << c.source;
        // A substring is enough, so rows may leave out the object's name where only the reason
        // matters.
        EXPECT_NE(result.error.find(c.message), std::string::npos)
            << "got: " << result.error << "\nwanted: " << c.message;
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(result.error.rfind("bad.tmx: ", 0), 0u) << result.error;
    }
}

// Each of the first three sources lacks one thing: a closed tag, the "records" layer, or the tile
// size.
TEST(LevelSource, RejectsMapsWithoutRecordsLayerTileSizeOrValidXml) {
    EXPECT_NE(LevelSource::compileText("<map", "x.tmx").error.find("XML error"), std::string::npos);
    EXPECT_NE(LevelSource::compileText("<map tilewidth='64' tileheight='64'/>", "x.tmx")
                  .error.find("no object layer named \"records\""),
              std::string::npos);
    EXPECT_NE(LevelSource::compileText("<map><objectgroup name='records'/></map>", "x.tmx")
                  .error.find("no tile size"),
              std::string::npos);
    std::string many;
    // The file's count is a single byte, so 256 is the first number of records it cannot hold. The
    // objects are otherwise valid.
    for (int i = 0; i < 256; ++i) {
        many += "<object id='" + std::to_string(i) + "' type='coin' x='0' y='0'/>";
    }
    EXPECT_NE(LevelSource::compileText(mapWith(many), "x.tmx").error.find("256 records"),
              std::string::npos);
}

// An unknown number still fits the type byte and can be stored; an unknown name has no number to
// store and is an error instead.
TEST(LevelSource, UnknownTypeNumbersAreKeptWithAWarning) {
    const auto result =
        LevelSource::compileText(mapWith(R"(<object id="1" type="7" x="0" y="0"/>)"), "w.tmx");
    ASSERT_TRUE(result.ok());
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_EQ(result.records[0].type, 7);
}

TEST(LevelSource, WarnsOfAnEnemyPlacedOverAHighFloor) {
    // Floors on line 8, columns 2..5 (high) and 8..11 (low); things stand on line 7.
    const std::string floors =
        R"(<object id="1" type="floor_high" x="128" y="512" width="256" height="64"/>
  <object id="2" type="floor_low" x="512" y="512" width="256" height="64"/>)";
    // Columns are x / 64: 192 gives 3 and 320 gives 5, the high floor's last column, while 576
    // gives 9 on the low floor. The goose starts at column 8 and its x2 is 4, so its path runs
    // leftwards and the check must cover the whole span, not just the start.
    const struct {
        const char* object;
        bool warns;
    } cases[] = {
        {R"(<object id="5" name="frog" type="enemy_frog" x="192" y="448"/>)", true},
        {R"(<object id="5" name="frog" type="enemy_frog" x="576" y="448"/>)", false},
        {R"(<object id="5" name="boss" type="boss_harrek" x="320" y="448"/>)", true},
        // A path from the low floor onto the high one.
        {R"(<object id="5" name="goose" type="enemy_goose" x="512" y="448">
   <properties><property name="x2" value="4"/></properties></object>)",
         true},
        // Over the high floor but not an enemy, or an enemy a line higher up.
        {R"(<object id="5" name="coin" type="coin" x="192" y="448"/>)", false},
        {R"(<object id="5" name="frog" type="enemy_frog" x="192" y="384"/>)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        const auto result = LevelSource::compileText(mapWith(floors + c.object), "e.tmx");
        ASSERT_TRUE(result.ok()) << result.error;
        EXPECT_EQ(result.records.size(), 3u) << "a warning, never a failure";
        // Exact and fatal: a second warning for the same object fails too, and warnings[0] below
        // is certain to exist.
        ASSERT_EQ(result.warnings.size(), c.warns ? 1u : 0u);
        if (c.warns) {
            EXPECT_NE(result.warnings[0].find("e.tmx: object 5 '"), std::string::npos)
                << result.warnings[0];
            EXPECT_NE(result.warnings[0].find("high floor"), std::string::npos);
        }
    }
}

TEST(LevelSource, WarnsOfAStartOrCheckpointThatPutsTheHeroIntoTerrain) {
    // A low floor on line 8 (64 px tiles: the hero is taller than two lines) and a wall in the
    // right half of column 12, lines 4..8.
    const std::string terrain =
        R"(<object id="1" name="ground" type="floor_low" x="0" y="512" width="1280" height="64"/>
  <object id="2" name="post" type="wall_right" x="768" y="256" width="64" height="320"/>)";
    const struct {
        const char* object;
        const char* inside; // the terrain object named, or none
    } cases[] = {
        // On the floor's own line his feet are inside it; on the line above he stands on it.
        {R"(<object id="5" name="start" type="hero_start" x="192" y="512"/>)", "object 1 'ground'"},
        {R"(<object id="5" name="start" type="hero_start" x="192" y="448"/>)", nullptr},
        {R"(<object id="5" name="fries" type="checkpoint" x="320" y="512"/>)", "object 1 'ground'"},
        {R"(<object id="5" name="fries" type="checkpoint" x="320" y="448"/>)", nullptr},
        // His body lies behind his centre: a start in the column right of a wall is inside it.
        {R"(<object id="5" name="start" type="hero_start" x="832" y="448"/>)", "object 2 'post'"},
        {R"(<object id="5" name="start" type="hero_start" x="896" y="448"/>)", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        const auto result = LevelSource::compileText(mapWith(terrain + c.object), "h.tmx");
        ASSERT_TRUE(result.ok()) << result.error;
        EXPECT_EQ(result.records.size(), 3u) << "a warning, never a failure";
        // One warning per misplaced object, naming only the terrain it is inside: the start beside
        // the post stands properly on the ground, so the ground must not be reported.
        ASSERT_EQ(result.warnings.size(), c.inside ? 1u : 0u);
        if (c.inside) {
            EXPECT_NE(result.warnings[0].find("h.tmx: object 5 '"), std::string::npos)
                << result.warnings[0];
            EXPECT_NE(result.warnings[0].find(c.inside), std::string::npos) << result.warnings[0];
        }
    }
}

// The count byte is an upper limit, and the bytes that follow may hold fewer records; the parser
// returns whichever is less.
TEST(LevelFile, ReadsOnlyTheCompleteRecordsThatArePresent) {
    struct Case {
        std::vector<uint8_t> data;
        size_t records;
    };
    // param16 is stored low byte first, so 0x34, 0x12 reads as 0x1234. The last byte, 0xfb, is 251
    // unsigned and -5 as a signed byte.
    const std::vector<uint8_t> one = {1, 29, 2, 3, 0, 0, 0x34, 0x12, 0xfb};
    std::vector<uint8_t> promisesThree = one;
    promisesThree[0] = 3;
    promisesThree.insert(promisesThree.end(), {40, 1, 1, 1, 1, 0, 0}); // 7 bytes: incomplete
    std::vector<uint8_t> trailing = one;
    trailing.insert(trailing.end(), {1, 2, 3});
    // Empty data has no count at all, and a count of 0 yields nothing even with eight bytes behind
    // it. In the last row the count of 1 is met and the three extra bytes are ignored.
    const Case cases[] = {{{}, 0},  {{0}, 0},           {{0, 1, 2, 3, 4, 5, 6, 7, 8}, 0},
                          {one, 1}, {promisesThree, 1}, {trailing, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(LevelFile::parse(c.data).size(), c.records);
    }
    const auto r = LevelFile::parse(one).at(0);
    EXPECT_EQ(r.param16, 0x1234);
    EXPECT_EQ(r.param8, -5);
}

} // namespace
