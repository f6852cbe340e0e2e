/*
 * Checks that TMX map text is turned into layers, tile sets and object groups, and that malformed
 * text gives an error message in place of a map. The tests mostly fill a MapLayout, let mapXml
 * write it out, send the text through parse or TMXParser::parseString and compare fields of the
 * result. External tile sets are answered from memory by FakeFiles, which also records the paths
 * the parser asked for. Where a test goes on to use the map, it asserts on the result first,
 * because a failed parse has no map to look into and its error text is the useful output.
 */
#include "engine/scene/TMXParser.h"

#include "engine/scene/TMXTileFlags.h"
#include "tests/engine/tmx/TmxMapWriter.h"

#include <gtest/gtest.h>
#include <map>

using engine::TMXMapInfo;
using engine::TMXParser;
using engine::TMXTileFlags;
using namespace tmxtest;

namespace {

// These bits are ORed onto a tile number to make a raw cell value, and TMXTileFlags::gid takes
// them off again: 1 | H | V | D reads back as gid 1 with all three flags set.
constexpr uint32_t H = TMXTileFlags::kFlippedHorizontally;
constexpr uint32_t V = TMXTileFlags::kFlippedVertically;
constexpr uint32_t D = TMXTileFlags::kFlippedDiagonally;

// Every flag combination once, an empty cell and a plain one.
const std::vector<uint32_t> kFlippedGids = {1, 0, 2 | H, 3 | V, 4 | D, 1 | H | V | D};

// A 32x16 sheet of 8x8 tiles without margin or spacing has 4 columns and 2 rows. With the default
// firstgid of 1 it covers gids 1 to 8, enough for the gids 1 to 4 used in the shared cells.
std::string sheetTileset() {
    return tilesetElement("sheet.png", 32, 16, 8, 8);
}

// In-memory files for maps that name external tile sets.
struct FakeFiles {
    // Keyed by the path as the parser resolves it, not as the map writes it: a source of
    // sets/world.tsx in maps/test.tmx is looked up as maps/sets/world.tsx.
    std::map<std::string, std::string> files;
    // Requested paths in order, repeats and misses included.
    std::vector<std::string> asked;
    // The returned reader captures this object by pointer, so the FakeFiles must stay in place and
    // outlive every call made through it.
    TMXParser::FileReader reader() {
        return [this](const std::string& path) -> std::optional<std::string> {
            // Recorded before the lookup, so a request for an unknown file still shows up in the
            // list.
            asked.push_back(path);
            auto it = files.find(path);
            if (it == files.end()) {
                // No value means the file is missing, which the parser can tell apart from a file
                // that exists but is empty.
                return std::nullopt;
            }
            return it->second;
        };
    }
};

// Parses with a reader that knows no files, so a map that names an external tile set fails here.
// The default path puts the map in the folder maps, which relative references are resolved
// against. The reader points at a local, which lives just until the call returns.
engine::TMXParseResult parse(const std::string& xml, const std::string& path = "maps/test.tmx") {
    FakeFiles none;
    return TMXParser::parseString(xml, path, none.reader());
}

class TileEncodings : public ::testing::TestWithParam<Encoding> {};

// Writes the same six cells in each encoding and expects identical raw values back, so a decoder
// that drops the flag bits, swaps bytes or loses a cell fails under its own test name. The layout
// keeps its default size of 3 by 2, which has to match the number of gids.
TEST_P(TileEncodings, ReadsEveryCellWithItsFlipFlags) {
    MapLayout layout;
    layout.tilesetXml = sheetTileset();
    layout.layers.push_back({"ground", kFlippedGids, GetParam()});
    const auto result = parse(mapXml(layout));
    // An assertion rather than an expectation: the lines below dereference the map, which a failed
    // parse does not supply.
    ASSERT_TRUE(result) << result.error;
    ASSERT_EQ(result.map->layers.size(), 1u);
    const auto& layer = result.map->layers[0];
    EXPECT_EQ(layer.width, 3);
    EXPECT_EQ(layer.height, 2);
    // Compares raw values, so the flip flags must still be in the stored cells and not be split
    // off while decoding.
    EXPECT_EQ(layer.tiles, kFlippedGids);
    // Cell (2, 1) is the bottom-right one: all three flags on gid 1.
    const uint32_t raw = layer.rawGidAt(2, 1);
    EXPECT_EQ(TMXTileFlags::gid(raw), 1u);
    EXPECT_TRUE(TMXTileFlags::horizontal(raw));
    EXPECT_TRUE(TMXTileFlags::vertical(raw));
    EXPECT_TRUE(TMXTileFlags::diagonal(raw));
    // Cell (2, 0) has index 0 * 3 + 2 = 2 and holds 2 | H, so its diagonal flag must be clear.
    // This would catch a mix-up of rows as well as a flag test that answers true for any flipped
    // cell.
    EXPECT_FALSE(TMXTileFlags::diagonal(layer.rawGidAt(2, 0)));
}

// The last argument names each instance after its encoding instead of its index. GoogleTest
// accepts letters, digits and underscores in such names and requires them to differ, so
// encodingName has to keep to that for a new encoding.
INSTANTIATE_TEST_SUITE_P(AllEncodings, TileEncodings,
                         ::testing::Values(Encoding::Xml, Encoding::Csv, Encoding::Base64,
                                           Encoding::Zlib, Encoding::Gzip, Encoding::Zstd),
                         [](const auto& info) { return std::string(encodingName(info.param)); });

// Uses values that differ from the defaults and mostly from each other, so that an attribute left
// unread or stored in the wrong field shows up.
TEST(TMXParser, ReadsMapTilesetAndLayerAttributes) {
    MapLayout layout;
    layout.width = 4;
    layout.height = 1;
    layout.tileWidth = 16;
    layout.tileHeight = 12;
    // After the image and tile sizes come margin 2, spacing 1, tile offset (3, -4) and firstgid 5.
    layout.tilesetXml = tilesetElement("art/sheet.png", 70, 40, 16, 16, 2, 1, 3, -4, 5);
    // The cells start at gid 5 to match the tile set's firstgid, with one empty cell. After the
    // encoding come opacity, visibility and the x and y offsets.
    Layer layer{"deco", {5, 6, 0, 7}, Encoding::Csv, 0.5f, false, 7, -2};
    layout.layers.push_back(layer);
    const auto result = parse(mapXml(layout), "levels/level01.tmx");
    ASSERT_TRUE(result) << result.error;
    const TMXMapInfo& map = *result.map;
    EXPECT_EQ(map.width, 4);
    EXPECT_EQ(map.height, 1);
    EXPECT_EQ(map.tileWidth, 16);
    EXPECT_EQ(map.tileHeight, 12);
    ASSERT_EQ(map.tilesets.size(), 1u);
    const auto& tileset = map.tilesets[0];
    EXPECT_EQ(tileset.firstGid, 5u);
    EXPECT_EQ(tileset.margin, 2);
    EXPECT_EQ(tileset.spacing, 1);
    EXPECT_EQ(tileset.tileOffsetX, 3);
    EXPECT_EQ(tileset.tileOffsetY, -4);
    // The image path is joined to the folder of the map file, levels, and not left as written in
    // the element.
    EXPECT_EQ(tileset.imagePath, "levels/art/sheet.png");
    const auto& deco = map.layers.at(0);
    EXPECT_FLOAT_EQ(deco.opacity, 0.5f);
    EXPECT_FALSE(deco.visible);
    EXPECT_FLOAT_EQ(deco.offsetX, 7.0f);
    EXPECT_FLOAT_EQ(deco.offsetY, -2.0f);
    // The lookups return pointers into the map itself, so addresses are compared, and they hold
    // just as long as the result does. Gid 7 lies at or above firstgid 5 and finds the tile set;
    // gid 4 lies below it and belongs to none.
    EXPECT_EQ(map.tilesetForGid(7), &tileset);
    EXPECT_EQ(map.tilesetForGid(4), nullptr);
    EXPECT_EQ(map.layerNamed("deco"), &deco);
    EXPECT_EQ(map.layerNamed("nope"), nullptr);
}

TEST(TMXTilesetInfo, TileRectsHonourMarginAndSpacing) {
    engine::TMXTilesetInfo tileset;
    tileset.tileWidth = 16;
    tileset.tileHeight = 16;
    tileset.margin = 2;
    tileset.spacing = 1;
    tileset.imagePath = "sheet.png";
    // 70 wide: (70 - 4 + 1) / 17 = 3 columns; 40 high: 2 rows.
    EXPECT_EQ(tileset.columnsForImageWidth(70), 3);
    engine::TMXTileImageRect rect;
    // Ids here count from 0 within the sheet, unlike gids. Id 4 with 3 columns is column 1, row 1,
    // so both coordinates are the margin of 2 plus one step of 16 + 1, which gives 19.
    ASSERT_TRUE(tileset.tileRect(4, 70, 40, rect));
    EXPECT_EQ(rect.x, 2 + 17);
    EXPECT_EQ(rect.y, 2 + 17);
    EXPECT_EQ(rect.width, 16);
    // Three columns by two rows give ids 0 to 5, so 6 is the first one outside.
    EXPECT_FALSE(tileset.tileRect(6, 70, 40, rect)) << "past the last tile of the sheet";
    // A declared count narrows the range further: with 4 tiles the last id is 3, so id 4, accepted
    // above, is now refused although the sheet has room for it.
    tileset.tileCount = 4;
    EXPECT_FALSE(tileset.tileRect(4, 70, 40, rect)) << "past the declared tile count";
}

// Two references are resolved in turn, each against the file that holds it. The map in maps names
// sets/world.tsx, giving maps/sets/world.tsx; that file names ../img/world.png, giving
// maps/img/world.png.
TEST(TMXParser, ReadsExternalTilesetRelativeToItsOwnFolder) {
    FakeFiles files;
    files.files["maps/sets/world.tsx"] =
        "<?xml version=\"1.0\"?><tileset name=\"world\" tilewidth=\"8\" tileheight=\"8\" "
        "spacing=\"2\" margin=\"1\" tilecount=\"4\" columns=\"2\"><tileoffset x=\"1\" y=\"2\"/>"
        "<image source=\"../img/world.png\" width=\"20\" height=\"20\"/>"
        "<tile id=\"3\"><properties><property name=\"solid\" value=\"true\"/></properties></tile>"
        "</tileset>";
    MapLayout layout;
    // The map supplies just the firstgid and the source; name, sizes, spacing and image have to
    // come from the external file.
    layout.tilesetXml = "<tileset firstgid=\"1\" source=\"sets/world.tsx\"/>";
    layout.layers.push_back({"ground", {1, 2, 3, 4, 0, 0}, Encoding::Csv});
    const auto result = TMXParser::parseString(mapXml(layout), "maps/test.tmx", files.reader());
    ASSERT_TRUE(result) << result.error;
    const auto& tileset = result.map->tilesets.at(0);
    EXPECT_EQ(tileset.name, "world");
    EXPECT_EQ(tileset.source, "sets/world.tsx");
    EXPECT_EQ(tileset.spacing, 2);
    EXPECT_EQ(tileset.margin, 1);
    EXPECT_EQ(tileset.tileOffsetY, 2);
    EXPECT_EQ(tileset.imagePath, "maps/img/world.png");
    // Tiles are keyed by their id within the set, so id 3 would be gid 4 in this map. The count is
    // asserted first because at() throws on a missing key.
    ASSERT_EQ(tileset.tiles.count(3), 1u);
    EXPECT_EQ(tileset.tiles.at(3).properties.at("solid"), "true");
}

// Groups leave no entry of their own in the layer list: their layers are lifted out in document
// order with the group's settings worked in. Opacities multiply, 0.5 * 0.5 = 0.25, and offsets
// add, (4, 0) + (0, 3) = (4, 3). Layer b sets no visibility itself and is hidden through its
// group.
TEST(TMXParser, GroupLayersHandDownOpacityVisibilityAndOffset) {
    MapLayout layout;
    layout.width = 1;
    layout.height = 1;
    layout.tilesetXml = sheetTileset();
    layout.extra =
        "<group name=\"g\" opacity=\"0.5\" offsetx=\"4\"><layer name=\"a\" width=\"1\" "
        "height=\"1\" opacity=\"0.5\" offsety=\"3\"><data encoding=\"csv\">1</data></layer>"
        "<group name=\"hidden\" visible=\"0\"><layer name=\"b\" width=\"1\" height=\"1\">"
        "<data encoding=\"csv\">2</data></layer></group></group>";
    const auto result = parse(mapXml(layout));
    ASSERT_TRUE(result) << result.error;
    ASSERT_EQ(result.map->layers.size(), 2u);
    EXPECT_FLOAT_EQ(result.map->layers[0].opacity, 0.25f);
    EXPECT_FLOAT_EQ(result.map->layers[0].offsetX, 4.0f);
    EXPECT_FLOAT_EQ(result.map->layers[0].offsetY, 3.0f);
    EXPECT_TRUE(result.map->layers[0].visible);
    EXPECT_FALSE(result.map->layers[1].visible);
}

TEST(TMXParser, KeepsObjectGroupsWithTheirObjectsAndProperties) {
    MapLayout layout;
    layout.tilesetXml = sheetTileset();
    layout.layers.push_back({"ground", std::vector<uint32_t>(6, 1), Encoding::Csv});
    // One object for each way of giving a shape: a plain box, a polygon, a tile by gid and a
    // point. The unnamed ones are reached by index below, so their order here matters.
    layout.extra =
        "<objectgroup id=\"3\" name=\"records\" visible=\"0\"><properties><property name=\"world\" "
        "value=\"forest\"/></properties>"
        "<object id=\"7\" name=\"start\" type=\"5\" x=\"16\" y=\"24.5\" width=\"8\" height=\"8\">"
        "<properties><property name=\"x2\" type=\"int\" value=\"9\"/>"
        "<property name=\"note\">two\nlines</property></properties></object>"
        "<object id=\"8\" x=\"1\" y=\"2\"><polygon points=\"0,0 4,0 4,-3.5\"/></object>"
        "<object id=\"9\" gid=\"2147483650\" x=\"0\" y=\"8\" width=\"8\" height=\"8\"/>"
        "<object id=\"10\" x=\"3\" y=\"3\"><point/></object>"
        "</objectgroup>";
    const auto result = parse(mapXml(layout));
    ASSERT_TRUE(result) << result.error;
    const auto* group = result.map->objectGroupNamed("records");
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->visible);
    EXPECT_EQ(group->properties.at("world"), "forest");
    ASSERT_EQ(group->objects.size(), 4u);
    const auto* start = group->objectNamed("start");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->id, 7);
    // The type is kept as text even when it looks like a number, and so is the property x2,
    // although it is declared as an int.
    EXPECT_EQ(start->type, "5");
    EXPECT_FLOAT_EQ(start->y, 24.5f);
    EXPECT_EQ(start->properties.at("x2"), "9");
    // This property has no value attribute; its value is the element's text, and the line break in
    // it must survive.
    EXPECT_EQ(start->properties.at("note"), "two\nlines");
    const auto& polygon = group->objects[1];
    EXPECT_EQ(polygon.shape, engine::TMXObject::Shape::Polygon);
    ASSERT_EQ(polygon.points.size(), 3u);
    EXPECT_FLOAT_EQ(polygon.points[2].y, -3.5f);
    EXPECT_EQ(group->objects[2].shape, engine::TMXObject::Shape::Tile);
    // The gid 2147483650 is 2147483648 + 2, the horizontal flag on tile 2, so it also needs an
    // unsigned 32-bit read: it does not fit a signed int.
    EXPECT_TRUE(TMXTileFlags::horizontal(group->objects[2].gid));
    EXPECT_EQ(TMXTileFlags::gid(group->objects[2].gid), 2u);
    EXPECT_EQ(group->objects[3].shape, engine::TMXObject::Shape::Point);
}

// One call of resolveReference: the map's folder, the folder below it of the file holding the
// reference, the reference as written, and the path wanted.
struct ReferenceCase {
    const char* root;
    const char* from;
    const char* reference;
    const char* expected;
};

// A parent step is allowed as long as the path stays under the root: from sets, ../img/t.png gives
// levels/img/t.png. Once it climbs higher, the result is the last name alone, without the root in
// front. Backslashes separate folders too, and a reference with no file name at its end gives an
// empty string.
TEST(TMXParser, ReferencesStayInsideTheMapFolder) {
    const ReferenceCase cases[] = {
        {"levels", "", "tiles.png", "levels/tiles.png"},
        {"levels", "", "./art/tiles.png", "levels/art/tiles.png"},
        {"levels", "sets", "../img/t.png", "levels/img/t.png"},
        {"", "", "tiles.png", "tiles.png"},
        // Escaping or absolute references fall back to the bare name.
        {"levels", "", "../tiles.png", "tiles.png"},
        {"levels", "sets", "../../../etc/passwd", "passwd"},
        {"levels", "", "/etc/passwd", "passwd"},
        {"levels", "", "C:\\art\\t.png", "t.png"},
        {"levels", "", "..", ""},
        {"levels", "", "", ""},
        {"levels", "", "art/", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TMXParser::resolveReference(c.root, c.from, c.reference), c.expected)
            << c.root << " | " << c.from << " | " << c.reference;
    }
}

// Follows the bare-name rule through a whole parse. The tile set is then treated as lying in no
// folder, so its image resolves to s.png and not to maps/s.png.
TEST(TMXParser, EscapingTilesetSourceIsLookedUpByBareName) {
    FakeFiles files;
    files.files["shared.tsx"] = "<tileset name=\"s\" tilewidth=\"8\" tileheight=\"8\">"
                                "<image source=\"s.png\" width=\"8\" height=\"8\"/></tileset>";
    MapLayout layout;
    layout.width = 1;
    layout.height = 1;
    layout.tilesetXml = "<tileset firstgid=\"1\" source=\"../../shared.tsx\"/>";
    layout.layers.push_back({"l", {1}, Encoding::Csv});
    const auto result = TMXParser::parseString(mapXml(layout), "maps/test.tmx", files.reader());
    ASSERT_TRUE(result) << result.error;
    // Comparing the whole list also shows that the path as written was not tried first and that
    // the file was asked for once.
    EXPECT_EQ(files.asked, std::vector<std::string>{"shared.tsx"});
    EXPECT_EQ(result.map->tilesets[0].imagePath, "s.png");
}

struct BrokenMap {
    const char* name;
    std::string xml;
    const char* reason; // part of the error text
};

// Joins the XML by hand so that the data can be wrong in ways a layout writer would not produce.
// The layer is 2 by 2, so good data has 4 cells or 16 bytes. Extra attributes go in right after a
// closing quote and must begin with a space.
std::string oneLayerMap(const std::string& data, const std::string& mapAttributes = "",
                        const std::string& layerAttributes = "") {
    return "<map orientation=\"orthogonal\" width=\"2\" height=\"2\" tilewidth=\"8\" "
           "tileheight=\"8\"" +
           mapAttributes + ">" + tilesetElement("s.png", 16, 16, 8, 8) +
           "<layer name=\"l\" width=\"2\" height=\"2\"" + layerAttributes + ">" + data +
           "</layer></map>";
}

// Encodes the bytes as they are and merely labels them with the compression name, which lets a
// case pair a label with data of another kind. A null name leaves the attribute out.
std::string base64Data(const std::vector<uint8_t>& bytes, const char* compression) {
    std::string attr = compression ? std::string(" compression=\"") + compression + "\"" : "";
    return "<data encoding=\"base64\"" + attr + ">" + base64(bytes) + "</data>";
}

// Runs each broken map through the parser and checks the error text for the file's path and the
// cause. The reasons are fragments, so rewording a parser message may mean changing a row here.
TEST(TMXParser, MalformedMapsGiveTheFileAndTheReason) {
    // Each gid takes 4 bytes, so this is exactly the 16 bytes the layer needs, while the five
    // cells below make 20 and are one too many.
    const std::vector<uint8_t> fourCells = littleEndian({1, 2, 3, 4});
    const std::vector<uint8_t> fiveCells = littleEndian({1, 2, 3, 4, 5});
    std::vector<uint8_t> truncatedZlib = zlibCompress(fourCells, false);
    truncatedZlib.resize(truncatedZlib.size() / 2);
    std::vector<uint8_t> truncatedZstd = zstdCompress(fourCells);
    // Cutting just the tail leaves the start of the frame intact, so this must be reported as
    // truncated and not as corrupt.
    truncatedZstd.resize(truncatedZstd.size() - 3);
    std::vector<uint8_t> badMagicZstd = zstdCompress(fourCells);
    // Flips the bits of the first byte, part of the number that marks a zstd frame, so the data is
    // refused from its start.
    badMagicZstd[0] ^= 0xFF;
    // Forty nested groups, each properly closed, so the XML is well formed and the depth is left
    // as the reason to refuse it.
    const std::string deepGroups = [] {
        std::string open, close;
        for (int i = 0; i < 40; ++i) {
            open += "<group>";
            close += "</group>";
        }
        return "<map width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">" + open + close +
               "</map>";
    }();
    // Most rows break one thing and leave the rest valid, so that the expected reason is the one
    // reached. The bad base64 text, for one, has a proper length of 8 and just one wrong
    // character. In the row with sides of 4194304, or 2^22, the product is 2^44, whose low 32 bits
    // are all zero: a cell count kept in 32 bits would come out as 0 and pass a size limit.
    const BrokenMap cases[] = {
        {"empty file", "", "not a valid XML file"},
        {"not xml", "level data \x01\x02", "not a valid XML file"},
        {"unclosed", "<map width=\"2\"", "not a valid XML file"},
        {"no map element", "<tileset/>", "no <map> element"},
        {"missing width", "<map height=\"2\" tilewidth=\"8\" tileheight=\"8\"></map>",
         "missing attribute 'width'"},
        {"zero tile size", "<map width=\"2\" height=\"2\" tilewidth=\"0\" tileheight=\"8\"></map>",
         "'tilewidth'"},
        {"negative height",
         "<map width=\"2\" height=\"-3\" tilewidth=\"8\" tileheight=\"8\"></map>", "'height'"},
        {"text width", "<map width=\"wide\" height=\"2\" tilewidth=\"8\" tileheight=\"8\"></map>",
         "'width'"},
        {"huge map",
         "<map width=\"100000\" height=\"100000\" tilewidth=\"8\" tileheight=\"8\"></map>",
         "too large"},
        // Each side within the limit, their product past 32 bits (it once overflowed there).
        {"sides at the limit",
         "<map width=\"4194304\" height=\"4194304\" tilewidth=\"8\" tileheight=\"8\"></map>",
         "too large"},
        {"isometric",
         "<map orientation=\"isometric\" width=\"2\" height=\"2\" tilewidth=\"8\" "
         "tileheight=\"8\"></map>",
         "orientation 'isometric' is not supported"},
        {"infinite", oneLayerMap("<data encoding=\"csv\">1,2,3,4</data>", " infinite=\"1\""),
         "infinite maps"},
        {"bad render order",
         oneLayerMap("<data encoding=\"csv\">1,2,3,4</data>", " renderorder=\"sideways\""),
         "render order"},
        {"no data", oneLayerMap(""), "no <data> element"},
        {"chunks", oneLayerMap("<data encoding=\"csv\"><chunk x=\"0\" y=\"0\"/></data>"),
         "chunked"},
        {"short csv", oneLayerMap("<data encoding=\"csv\">1,2,3</data>"), "expected 4"},
        {"long csv", oneLayerMap("<data encoding=\"csv\">1,2,3,4,5</data>"), "more CSV values"},
        {"csv word", oneLayerMap("<data encoding=\"csv\">1,2,x,4</data>"), "bad CSV value 'x'"},
        {"csv hole", oneLayerMap("<data encoding=\"csv\">1,,3,4</data>"), "empty value"},
        {"csv overflow", oneLayerMap("<data encoding=\"csv\">1,2,3,99999999999</data>"),
         "bad CSV value"},
        {"csv negative", oneLayerMap("<data encoding=\"csv\">1,2,3,-4</data>"), "bad CSV value"},
        {"few xml tiles", oneLayerMap("<data><tile gid=\"1\"/></data>"), "expected 4"},
        {"bad xml gid",
         oneLayerMap("<data><tile gid=\"1\"/><tile gid=\"z\"/><tile/><tile/></data>"), "'gid'"},
        {"bad base64", oneLayerMap("<data encoding=\"base64\">AAA*AAAA</data>"), "bad base64"},
        {"base64 too short", oneLayerMap(base64Data({1, 0, 0}, nullptr)), "expected 16"},
        {"base64 too long", oneLayerMap(base64Data(fiveCells, nullptr)), "expected 16"},
        {"zlib not compressed", oneLayerMap(base64Data(fourCells, "zlib")),
         "zlib tile data is corrupt"},
        {"zlib truncated", oneLayerMap(base64Data(truncatedZlib, "zlib")), "zlib tile data"},
        {"zlib too large", oneLayerMap(base64Data(zlibCompress(fiveCells, false), "zlib")),
         "larger than the layer"},
        {"zlib too small",
         oneLayerMap(base64Data(zlibCompress(littleEndian({1, 2, 3}), false), "zlib")),
         "expected 16"},
        {"gzip given zlib", oneLayerMap(base64Data(zlibCompress(fourCells, false), "gzip")),
         "gzip tile data is corrupt"},
        {"zstd truncated", oneLayerMap(base64Data(truncatedZstd, "zstd")),
         "zstd tile data is truncated"},
        {"zstd bad magic", oneLayerMap(base64Data(badMagicZstd, "zstd")),
         "zstd tile data is corrupt"},
        {"zstd too large", oneLayerMap(base64Data(zstdCompress(fiveCells), "zstd")),
         "larger than the layer"},
        {"unknown compression", oneLayerMap(base64Data(fourCells, "lzma")), "unknown compression"},
        {"compressed csv",
         oneLayerMap("<data encoding=\"csv\" compression=\"zlib\">1,2,3,4</data>"), "needs base64"},
        {"unknown encoding", oneLayerMap("<data encoding=\"hex\">01020304</data>"),
         "unknown encoding"},
        {"missing tile set file",
         "<map width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\"><tileset firstgid=\"1\" "
         "source=\"gone.tsx\"/></map>",
         "cannot read tile set 'gone.tsx'"},
        {"tile set without firstgid",
         "<map width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\"><tileset "
         "name=\"a\"/></map>",
         "'firstgid'"},
        {"duplicate firstgid",
         "<map width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">" +
             tilesetElement("a.png", 8, 8, 8, 8) + tilesetElement("b.png", 8, 8, 8, 8) + "</map>",
         "share firstgid 1"},
        {"negative spacing",
         "<map width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\"><tileset firstgid=\"1\" "
         "spacing=\"-2\"/></map>",
         "'spacing'"},
        {"image without source",
         "<map width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\"><tileset firstgid=\"1\">"
         "<image width=\"8\" height=\"8\"/></tileset></map>",
         "image source"},
        {"bad opacity",
         oneLayerMap("<data encoding=\"csv\">1,2,3,4</data>", "", " opacity=\"half\""),
         "'opacity'"},
        {"bad polygon",
         "<map width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\"><objectgroup name=\"o\">"
         "<object id=\"1\"><polygon points=\"0,0 4;4\"/></object></objectgroup></map>",
         "bad point"},
        {"bad object x",
         "<map width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\"><objectgroup name=\"o\">"
         "<object id=\"1\" x=\"nan\"/></objectgroup></map>",
         "'x'"},
        {"groups too deep", deepGroups, "nested too deeply"},
    };
    for (const auto& c : cases) {
        const auto result = parse(c.xml, "maps/broken.tmx");
        // Expectations rather than assertions, with the row's name attached, so one failing row
        // does not hide the ones after it.
        EXPECT_FALSE(result) << c.name;
        // A reverse search limited to position 0 tests for a prefix: the message must start with
        // the map's path.
        EXPECT_EQ(result.error.rfind("maps/broken.tmx: ", 0), 0u) << c.name << ": " << result.error;
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << c.name << ": " << result.error;
    }
}

// Goes through parseFile, which takes a path instead of text. The whole message is compared, and
// it has the same path prefix as the errors from parseString.
TEST(TMXParser, MissingFileIsAnErrorNotACrash) {
    const auto result = TMXParser::parseFile("/nonexistent/dir/level99.tmx");
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error, "/nonexistent/dir/level99.tmx: cannot read the file");
}

} // namespace
