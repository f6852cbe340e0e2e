/*
 * Loads maps from disk as engine nodes, draws them off screen and checks the pixels, the accessors
 * and the log. Each test works in a fresh temporary folder into which it writes its maps and tile
 * pictures. The pixel tests draw the same map with Tiled's tmxrasterizer and compare the two
 * pictures, and are skipped where that program is not installed. The remaining tests cover
 * culling, malformed files and the lookup of maps and pictures through the search paths. Texture
 * cache and search paths are shared by the whole process, so tests that change them must put them
 * back.
 */
#include "engine/scene/TMXTiledMap.h"

#include "engine/core/AutoreleasePool.h"
#include "engine/media/TextureCache.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/scene/TMXLayer.h"
#include "engine/scene/TMXTileFlags.h"
#include "engine/system/FileUtils.h"
#include "tests/engine/tmx/TmxMapWriter.h"
#include "tests/engine/tmx/TmxPictures.h"
#include "tests/support/LogCapture.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

using namespace tmxtest;
using engine::TMXTileFlags;

namespace {

// Short names, so that cells in the layouts below read as tile | flags.
constexpr uint32_t H = TMXTileFlags::kFlippedHorizontally;
constexpr uint32_t V = TMXTileFlags::kFlippedVertically;
constexpr uint32_t D = TMXTileFlags::kFlippedDiagonally;
// Red, green and blue from the high byte down: 0x20, 0x30, 0x40. The engine clears to this colour
// and the reference pictures are laid over it, so both sides of a comparison must use the same
// constant.
constexpr uint32_t kBackground = 0x203040;
// Per channel: SDL's and Qt's blending round differently at half opacity.
constexpr int kTolerance = 3;

// Gives each test its own folder and clears the engine's shared objects afterwards, so that no
// texture or map carries over into the next test.
class TiledMapFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time apart, and the test name
        // separates the tests within one program.
        dir_ = std::filesystem::temp_directory_path() /
               ("tolvane-tmx-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so an interrupted earlier run may have left a folder of the same
        // name. Old files in it could make a lookup succeed that ought to fail.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    // The tests do not release their maps themselves. Emptying the pool ends its hold on them
    // here, and the files go last, once nothing more is to be loaded from them.
    void TearDown() override {
        engine::TextureCache::destroyInstance();
        engine::AutoreleasePool::current()->clear();
        std::filesystem::remove_all(dir_);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // Draws the map at scale 1 into a picture of the map's pixel size, widened as Tiled
    // widens its pictures for layer offsets.
    Picture renderWithEngine(engine::TMXTiledMap* map) {
        // All four start at 0, so an offset widens only the side it points to. An offset of (3,
        // -2) gives right 3 and top 2 and leaves left and bottom at 0. Fractions are rounded up so
        // that a partly covered pixel still has room.
        int left = 0, top = 0, right = 0, bottom = 0;
        // Hidden layers count as well, since visibility is not looked at here.
        for (const auto& layer : map->getMapInfo().layers) {
            left = std::max(left, static_cast<int>(std::ceil(-layer.offsetX)));
            top = std::max(top, static_cast<int>(std::ceil(-layer.offsetY)));
            right = std::max(right, static_cast<int>(std::ceil(layer.offsetX)));
            bottom = std::max(bottom, static_cast<int>(std::ceil(layer.offsetY)));
        }
        const engine::Size size = map->getContentSize();
        auto renderer =
            engine::OffscreenRenderer::create(static_cast<int>(size.width) + left + right,
                                              static_cast<int>(size.height) + top + bottom);
        // An empty picture tests false, which the comparison tests check before they use it.
        if (!renderer) {
            return Picture();
        }
        // Engine coordinates run upwards from the bottom-left corner, so the map is moved by the
        // bottom margin and not by the top one.
        map->setPosition(static_cast<float>(left), static_cast<float>(bottom));
        // Unpacks the constant into channels: 0x203040 >> 16 gives 0x20 for red. The background is
        // opaque, so translucent tiles blend with a known colour.
        renderer->beginFrame(engine::Color4B((kBackground >> 16) & 255, (kBackground >> 8) & 255,
                                             kBackground & 255, 255));
        map->visit(*renderer, engine::AffineTransform::IDENTITY, engine::DrawState{});
        renderer->endFrame();
        // Converting makes a new surface, so the picture does not depend on the renderer, which is
        // gone once this method returns. The fixed format lets it be compared with pictures from
        // other sources.
        return Picture(
            SDL_ConvertSurfaceFormat(renderer->getSurface(), SDL_PIXELFORMAT_ARGB8888, 0));
    }

    std::filesystem::path dir_;
};

struct ComparisonCase {
    // Also used as the file name of the map and its pictures, so names must be unique and free of
    // slashes.
    const char* name;
    MapLayout layout;
};

// Both comparison tests go through this list, so a layout added here is checked in the engine and
// in the command-line tool. The pictures it names must be written by writeSheetsFor. Encodings
// vary between the cases, which sends each of them through the file loading path too.
std::vector<ComparisonCase> comparisonCases() {
    std::vector<ComparisonCase> cases;
    {
        MapLayout layout;
        layout.width = 4;
        layout.height = 3;
        layout.tilesetXml = tilesetElement("sheet.png", 32, 16, 8, 8);
        // Twelve gids for 4 by 3 cells. Eight of them show each tile of the sheet once, and the
        // zeros leave holes through which the background must show.
        layout.layers.push_back({"ground", {1, 2, 3, 4, 5, 6, 7, 8, 0, 1, 0, 2}, Encoding::Csv});
        cases.push_back({"plain", layout});
    }
    {
        // Every combination of the three flags, twice over with two different tiles.
        MapLayout layout;
        layout.width = 8;
        layout.height = 2;
        layout.tilesetXml = tilesetElement("sheet.png", 32, 16, 8, 8);
        std::vector<uint32_t> gids;
        // Two tiles times eight flag combinations make the 16 cells of the 8 by 2 map: the top
        // line shows tile 2 in all positions and the bottom line tile 7.
        for (uint32_t tile : {2u, 7u}) {
            for (uint32_t flags : {0u, H, V, D, H | V, H | D, V | D, H | V | D}) {
                gids.push_back(tile | flags);
            }
        }
        layout.layers.push_back({"flips", gids, Encoding::Zstd});
        cases.push_back({"flip_flags", layout});
    }
    {
        // Margin, spacing and a tile offset; a translucent, offset layer over an opaque one;
        // a hidden layer that must not show.
        MapLayout layout;
        layout.width = 4;
        layout.height = 3;
        layout.tileWidth = 10;
        layout.tileHeight = 10;
        // Two margins of 2, three tiles of 10 and two gaps of 3 make a width of 40. The height is
        // 4 + 20 + 3 = 27. The last four numbers are margin, spacing and the tile offset, and the
        // first two of them must agree with the sheet that is written for this case.
        layout.tilesetXml = tilesetElement("spaced.png", 2 * 2 + 3 * 10 + 2 * 3, 2 * 2 + 2 * 10 + 3,
                                           10, 10, 2, 3, 2, 3);
        layout.layers.push_back({"base", {1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6}, Encoding::Zlib});
        // The offset (3, -2) moves this layer right and up. The 40 by 30 map therefore needs a
        // picture of 43 by 32, which exercises the widening in renderWithEngine.
        layout.layers.push_back({"glass",
                                 {0, 6 | H, 0, 5, 4, 0, 3 | D, 0, 0, 2, 0, 1},
                                 Encoding::Gzip,
                                 0.5f,
                                 true,
                                 3,
                                 -2});
        // Every cell holds a tile, so drawing this layer by mistake would change the whole
        // picture.
        layout.layers.push_back(
            {"hidden", std::vector<uint32_t>(12, 3), Encoding::Base64, 1.0f, false});
        cases.push_back({"margin_spacing_opacity", layout});
    }
    {
        // Tiles taller than the map's cells stand on the bottom of their cell and overlap the
        // line above; right-down order decides which one is in front.
        MapLayout layout;
        layout.width = 3;
        layout.height = 3;
        layout.tileWidth = 8;
        layout.tileHeight = 8;
        // The picture holds 2 by 2 tiles of 8 by 16, each twice as tall as a cell.
        layout.tilesetXml = tilesetElement("tall.png", 16, 32, 8, 16);
        // The top line stays empty because tiles on the second line reach one cell up into it.
        // Nothing is cut off at the edge of the picture that way.
        layout.layers.push_back({"tall", {0, 0, 0, 1, 2 | H, 3, 4 | V, 1, 2}, Encoding::Xml});
        cases.push_back({"tall_tiles", layout});
        // The same drawn from the bottom-left: the upper lines now cover the lower ones.
        layout.renderOrder = "left-up";
        // The case above stored its own copy of the layout, so changing the render order
        // afterwards affects this one alone.
        cases.push_back({"tall_tiles_left_up", layout});
    }
    {
        // Tall tiles turned by the diagonal flag: they keep standing on their cell's bottom.
        MapLayout layout;
        layout.width = 4;
        layout.height = 3;
        layout.tilesetXml = tilesetElement("tall.png", 16, 32, 8, 16);
        // The diagonal flag swaps width and height, so an 8 by 16 tile covers 16 by 8. Every
        // second column is left empty to give the turned tiles room beside their cell.
        layout.layers.push_back(
            {"turned",
             {0, 0, 0, 0, 1 | D, 0, 2 | D | H, 0, 3 | D | V, 0, 4 | D | H | V, 0},
             Encoding::Csv});
        cases.push_back({"tall_tiles_turned", layout});
    }
    {
        // An image collection: every tile its own picture, of its own size.
        MapLayout layout;
        layout.width = 3;
        layout.height = 2;
        // There is no common sheet, hence the column count of 0, and each tile brings its own
        // picture. The second is 16 wide in a map with 8 pixel cells, so it also covers the cell
        // to its right.
        layout.tilesetXml =
            "<tileset firstgid=\"1\" name=\"things\" tilewidth=\"16\" "
            "tileheight=\"8\" tilecount=\"2\" columns=\"0\">"
            "<tile id=\"0\"><image width=\"8\" height=\"8\" source=\"one.png\"/></tile>"
            "<tile id=\"1\"><image width=\"16\" height=\"8\" source=\"two.png\"/></tile>"
            "</tileset>";
        // The flipped wide tile stands in the last column, from x = 16 to 32, while the map ends
        // at 24. Cutting off at the edge is thus compared as well.
        layout.layers.push_back({"things", {1, 0, 2 | H, 2, 0, 1 | V}, Encoding::Base64});
        cases.push_back({"image_collection", layout});
    }
    return cases;
}

// Arguments are columns, lines, tile width and tile height, then margin and spacing where needed.
// They have to agree with the sizes named in the layouts: 4 by 2 tiles of 8 give the 32 by 16 that
// sheet.png is declared with.
void writeSheetsFor(const std::string& dir) {
    writeSheetPng(dir + "/sheet.png", 4, 2, 8, 8);
    writeSheetPng(dir + "/spaced.png", 3, 2, 10, 10, 2, 3);
    writeSheetPng(dir + "/tall.png", 2, 2, 8, 16);
    writeSheetPng(dir + "/one.png", 1, 1, 8, 8);
    writeSheetPng(dir + "/two.png", 1, 1, 16, 8);
}

// Takes Tiled's own program as the reference for flips, offsets, opacity and drawing order, so no
// expected pictures need to be stored.
TEST_F(TiledMapFixture, RendersAsTmxrasterizerDoes) {
    if (findTmxRasterizer().empty()) {
        GTEST_SKIP() << "tmxrasterizer (Debian package 'tiled') is not installed; "
                        "the comparison with Tiled's own rendering is skipped";
    }
    // The pictures lie beside the maps, so the plain file names in the layouts resolve for both
    // programs.
    writeSheetsFor(dir_.string());
    for (const ComparisonCase& c : comparisonCases()) {
        SCOPED_TRACE(c.name);
        const std::string tmx = path(std::string(c.name) + ".tmx");
        writeFile(tmx, mapXml(c.layout));
        const std::string reference = path(std::string(c.name) + "-tiled.png");
        ASSERT_TRUE(rasterizeWithTiled(tmx, reference)) << "tmxrasterizer failed on " << tmx;
        Picture tiled = loadPng(reference);
        ASSERT_TRUE(tiled);
        engine::TMXTiledMap* map = engine::TMXTiledMap::create(tmx);
        ASSERT_NE(map, nullptr);
        // A picture that failed to load would leave gaps in our rendering. Checking the count
        // first tells that apart from a drawing error.
        EXPECT_EQ(map->getMissingImageCount(), 0);
        Picture ours = renderWithEngine(map);
        ASSERT_TRUE(ours);
        // Tiled's picture is transparent where there is no tile, while ours was cleared to the
        // background. Laying the reference over the same colour makes the two comparable.
        const Difference d = compare(ours, overOpaque(tiled, kBackground), kTolerance);
        EXPECT_EQ(d.differing, 0) << "worst channel difference " << d.worst << ", first at "
                                  << d.first;
    }
}

#ifdef TOLVANE_MAPRENDER
// Built only when the macro is defined, since it supplies the path of the tool. The tool runs as a
// separate process and writes its own PNG, so this also covers its file output, which the test
// above does not touch.
TEST_F(TiledMapFixture, MaprenderToolRendersAsTmxrasterizerDoes) {
    if (findTmxRasterizer().empty()) {
        GTEST_SKIP() << "tmxrasterizer (Debian package 'tiled') is not installed; "
                        "the comparison with Tiled's own rendering is skipped";
    }
    writeSheetsFor(dir_.string());
    for (const ComparisonCase& c : comparisonCases()) {
        SCOPED_TRACE(c.name);
        const std::string tmx = path(std::string(c.name) + ".tmx");
        writeFile(tmx, mapXml(c.layout));
        const std::string ours = path(std::string(c.name) + "-ours.png");
        const std::string theirs = path(std::string(c.name) + "-tiled.png");
        // An exit status of 0 is required before the output is read, so a failed run is reported
        // as such and not as a wrong picture.
        ASSERT_EQ(runProgram(TOLVANE_MAPRENDER, {tmx, ours}), 0);
        ASSERT_TRUE(rasterizeWithTiled(tmx, theirs));
        // Both pictures keep transparency; compare them as a screen would show them.
        const Difference d = compare(overOpaque(loadPng(ours), kBackground),
                                     overOpaque(loadPng(theirs), kBackground), kTolerance);
        EXPECT_EQ(d.differing, 0) << "worst channel difference " << d.worst << ", first at "
                                  << d.first;
    }
}

// The exit status tells the causes apart: 1 for a map that cannot be loaded, 2 for a wrong number
// of arguments. After a failure no output file may be left that could pass for a result.
TEST_F(TiledMapFixture, MaprenderToolFailsCleanlyOnBadInput) {
    writeFile(path("broken.tmx"), "<map width=\"1\"");
    EXPECT_EQ(runProgram(TOLVANE_MAPRENDER, {path("broken.tmx"), path("out.png")}), 1);
    EXPECT_FALSE(std::filesystem::exists(path("out.png")));
    EXPECT_EQ(runProgram(TOLVANE_MAPRENDER, {path("broken.tmx")}), 2) << "usage";
}
#endif

// Cells are 8 by 6 while the tiles are 8 by 8, so a size computed from the tile set in place of
// the map's grid would give wrong numbers.
TEST_F(TiledMapFixture, ExposesSizesLayersAndObjectGroups) {
    writeSheetsFor(dir_.string());
    MapLayout layout;
    layout.width = 5;
    layout.height = 2;
    layout.tileWidth = 8;
    layout.tileHeight = 6;
    layout.tilesetXml = tilesetElement("sheet.png", 32, 16, 8, 8);
    layout.layers.push_back({"ground", {1, 2, 3, 4, 5, 0, 0, 0, 0, 6 | H}, Encoding::Csv});
    layout.layers.push_back({"deco", std::vector<uint32_t>(10, 0), Encoding::Csv, 0.4f, false});
    layout.extra = "<objectgroup name=\"records\"><object id=\"1\" name=\"start\" x=\"3\" y=\"4\"/>"
                   "</objectgroup>";
    writeFile(path("m.tmx"), mapXml(layout));
    engine::TMXTiledMap* map = engine::TMXTiledMap::create(path("m.tmx"));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getMapSize(), engine::Size(5, 2));
    EXPECT_EQ(map->getTileSize(), engine::Size(8, 6));
    // In pixels: 5 columns of 8 are 40 and 2 lines of 6 are 12.
    EXPECT_EQ(map->getContentSize(), engine::Size(40, 12));
    ASSERT_EQ(map->getLayers().size(), 2u);
    engine::TMXLayer* ground = map->getLayer("ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->getTileGIDAt(engine::Vec2(1, 0)), 2u);
    EXPECT_EQ(ground->getTileGIDAt(engine::Vec2(4, 1)), 6u);
    EXPECT_EQ(ground->getRawTileGIDAt(engine::Vec2(4, 1)), 6u | H);
    // A cell outside the map reads as 0, the same as an empty one.
    EXPECT_EQ(ground->getTileGIDAt(engine::Vec2(9, 9)), 0u);
    // Line 0 is the top line: its cells' bottom edge is one tile below the map's top.
    EXPECT_EQ(ground->getPositionAt(engine::Vec2(2, 0)), engine::Vec2(16, 6));
    engine::TMXLayer* deco = map->getLayer("deco");
    ASSERT_NE(deco, nullptr);
    EXPECT_FALSE(deco->isVisible());
    // The node stores opacity as a byte: 0.4 * 255 = 102.
    EXPECT_EQ(deco->getOpacity(), 102);
    EXPECT_EQ(map->getLayer("none"), nullptr);
    const engine::TMXObjectGroup* records = map->getObjectGroup("records");
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(records->objects.at(0).name, "start");
}

// A map far wider than the view must cost only what is visible. The layer's own count of drawn
// tiles shows this, which the pixels alone could not.
TEST_F(TiledMapFixture, DrawsOnlyTheTilesThatReachTheView) {
    writeSheetsFor(dir_.string());
    MapLayout layout;
    layout.width = 200;
    layout.height = 12;
    layout.tilesetXml = tilesetElement("sheet.png", 32, 16, 8, 8);
    std::vector<uint32_t> gids(200 * 12);
    for (size_t i = 0; i < gids.size(); ++i) {
        // The width of 200 is a multiple of 8, so each line starts with gid 1 again and the gid
        // depends on the column only: c % 8 + 1. Column 100 thus holds 100 % 8 + 1 = 5.
        gids[i] = static_cast<uint32_t>(i % 8 + 1);
    }
    layout.layers.push_back({"ground", gids, Encoding::Zlib});
    writeFile(path("wide.tmx"), mapXml(layout));
    engine::TMXTiledMap* map = engine::TMXTiledMap::create(path("wide.tmx"));
    ASSERT_NE(map, nullptr);
    // 40 by 96 pixels show 5 columns and all 12 lines of 8 pixel cells.
    auto renderer = engine::OffscreenRenderer::create(40, 96);
    ASSERT_TRUE(renderer);
    // Scroll the map so that columns 100 to 104 fill the view.
    map->setPosition(-800.0f, 0.0f);
    renderer->beginFrame();
    map->visit(*renderer, engine::AffineTransform::IDENTITY, engine::DrawState{});
    renderer->endFrame();
    const int drawn = map->getLayer("ground")->getTilesDrawnLastFrame();
    // The 60 visible tiles are the least that fills the view. The upper limit of 98 leaves room
    // for one extra column or line on each side, against 2400 tiles in the whole map.
    EXPECT_GE(drawn, 5 * 12);
    EXPECT_LE(drawn, 7 * 14) << "culling lets through far more than the visible cells";
    // The left column of the view is map column 100, whose tile on the top line is gid 5.
    Picture sheet = loadPng(path("sheet.png"));
    // Index 4 in a sheet of 4 columns is the first tile of the second line, so its corner is at
    // (0, 8).
    const uint32_t expected = sheet.pixel(0 + 7, 8 + 7); // bottom-right texel of tile 5 (index 4)
    EXPECT_EQ(renderer->readPixel(7, 7), expected);

    // Scrolled past the end, and squashed to nothing: no tile is drawn.
    map->setPosition(-5000.0f, 0.0f);
    // The map is 1600 wide, so at -5000 its right edge lies at -3400, far left of the view. The
    // count must drop to 0 and not keep the value of the frame before.
    renderer->beginFrame();
    map->visit(*renderer, engine::AffineTransform::IDENTITY, engine::DrawState{});
    renderer->endFrame();
    EXPECT_EQ(map->getLayer("ground")->getTilesDrawnLastFrame(), 0);
    map->setPosition(0.0f, 0.0f);
    // A scale of 0 has no inverse, so the view cannot be mapped back to map cells by inverting the
    // transform. With the position reset, only the scale can be the reason that nothing is drawn.
    map->setScale(0.0f);
    renderer->beginFrame();
    map->visit(*renderer, engine::AffineTransform::IDENTITY, engine::DrawState{});
    renderer->endFrame();
    EXPECT_EQ(map->getLayer("ground")->getTilesDrawnLastFrame(), 0);
}

struct BrokenFile {
    const char* name;
    // Written to disk as it stands. Held as a string because one case is put together at run time.
    std::string content;
    const char* reason;
};

// Where the parser returns its message, the node's create returns null and has to log that
// message, once and with the full path.
TEST_F(TiledMapFixture, MalformedMapsGiveNullAndOneLineNamingFileAndReason) {
    // In the first case the hex escape ends before the P, which is not a hex digit. In the last,
    // the padding alone has kMaxFileBytes characters, so the markup around it takes the file past
    // the limit. Without the padding that map would load, so only its size can be the cause.
    const BrokenFile cases[] = {
        {"garbage.tmx", "\x89PNG not a map", "not a valid XML file"},
        {"short.tmx",
         "<map width=\"2\" height=\"1\" tilewidth=\"8\" tileheight=\"8\"><layer name=\"l\" "
         "width=\"2\" height=\"1\"><data encoding=\"csv\">1</data></layer></map>",
         "expected 2"},
        {"badzip.tmx",
         "<map width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\"><layer name=\"l\" "
         "width=\"1\" height=\"1\"><data encoding=\"base64\" compression=\"zlib\">AAAAAA==</data>"
         "</layer></map>",
         "zlib tile data is corrupt"},
        {"tsx.tmx",
         "<map width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\"><tileset firstgid=\"1\" "
         "source=\"missing.tsx\"/></map>",
         "cannot read tile set"},
        // A sound map behind a comment that makes the file larger than any map is read.
        {"huge.tmx",
         "<map width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\"><!--" +
             std::string(static_cast<size_t>(engine::TMXTiledMap::kMaxFileBytes), ' ') +
             "--></map>",
         "larger than"},
    };
    for (const BrokenFile& c : cases) {
        writeFile(path(c.name), c.content);
        // A new capture in each round, so the count of one line applies to this file alone.
        tolvane::test::LogCapture log;
        EXPECT_EQ(engine::TMXTiledMap::create(path(c.name)), nullptr) << c.name;
        ASSERT_EQ(log.lines().size(), 1u) << c.name;
        EXPECT_NE(log.lines()[0].find(path(c.name)), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.reason), std::string::npos) << log.lines()[0];
    }
    // A file that does not exist gets its own message and never reaches the parser's errors.
    tolvane::test::LogCapture log;
    EXPECT_EQ(engine::TMXTiledMap::create(path("absent.tmx")), nullptr);
    EXPECT_EQ(log.count("absent.tmx: map not found"), 1u);
}

// A level placed in the writable folder names its tile set as the packaged one does; the
// image is found through the search paths. A reference that leaves the map's folder is
// never followed, only its bare name is looked up.
TEST_F(TiledMapFixture, TilesetImagesFallBackToTheSearchPathsByName) {
    std::filesystem::create_directories(dir_ / "pack");
    std::filesystem::create_directories(dir_ / "writable");
    writeSheetPng(path("pack/sheet.png"), 4, 2, 8, 8);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The search paths belong to a process-wide object. They are saved here and restored at the
    // end so that later tests find them unchanged.
    const std::vector<std::string> saved = files->getSearchPaths();
    files->setSearchPaths({path("pack") + "/"});
    struct Case {
        const char* name;
        const char* imageReference;
    };
    // Neither picture lies beside its map, since the writable folder receives only maps. The first
    // is looked up by the name it gives, the second by what is left once its folders are dropped,
    // and both must end at the sheet in pack.
    const Case cases[] = {{"beside.tmx", "sheet.png"}, {"escaping.tmx", "../../secret/sheet.png"}};
    for (const Case& c : cases) {
        MapLayout layout;
        layout.width = 1;
        layout.height = 1;
        layout.tilesetXml = tilesetElement(c.imageReference, 32, 16, 8, 8);
        layout.layers.push_back({"l", {3}, Encoding::Csv});
        writeFile(path(std::string("writable/") + c.name), mapXml(layout));
        tolvane::test::LogCapture log;
        engine::TMXTiledMap* map =
            engine::TMXTiledMap::create(path(std::string("writable/") + c.name));
        ASSERT_NE(map, nullptr) << c.name;
        EXPECT_EQ(map->getMissingImageCount(), 0) << c.name;
        Picture ours = renderWithEngine(map);
        // Gid 3 is index 2, the third tile of the top line, so it starts at x = 16. The single 8
        // by 8 cell fills the picture, which makes (7, 7) its bottom-right pixel in both.
        EXPECT_EQ(ours.pixel(7, 7), loadPng(path("pack/sheet.png")).pixel(16 + 7, 7)) << c.name;
        // No line may mention the folder from the reference, which would show that the path was
        // tried before the bare name.
        for (const std::string& line : log.lines()) {
            EXPECT_EQ(line.find("secret"), std::string::npos)
                << "followed the escaping path: " << line;
        }
        // Without this the second case could be served the texture cached by the first and would
        // pass without finding the file itself.
        engine::TextureCache::destroyInstance();
    }
    files->setSearchPaths(saved);
}

// The name passed to create has no folder, so the map has to be found through the search paths,
// and its picture then beside it.
TEST_F(TiledMapFixture, BareMapNamesAreLookedUpOnTheSearchPaths) {
    std::filesystem::create_directories(dir_ / "pack");
    writeSheetPng(path("pack/sheet.png"), 4, 2, 8, 8);
    MapLayout layout;
    layout.width = 2;
    layout.height = 1;
    layout.tilesetXml = tilesetElement("sheet.png", 32, 16, 8, 8);
    layout.layers.push_back({"l", {3, 1}, Encoding::Csv});
    writeFile(path("pack/level.tmx"), mapXml(layout));
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::vector<std::string> saved = files->getSearchPaths();
    files->setSearchPaths({path("pack") + "/"});
    engine::TMXTiledMap* map = engine::TMXTiledMap::create("level.tmx");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getMissingImageCount(), 0);
    EXPECT_EQ(map->getMapSize(), engine::Size(2, 1));
    // Started only after the first load, so the single line counted below must come from the
    // failed one.
    tolvane::test::LogCapture log;
    EXPECT_EQ(engine::TMXTiledMap::create("elsewhere.tmx"), nullptr);
    EXPECT_EQ(log.count("elsewhere.tmx: map not found"), 1u);
    files->setSearchPaths(saved);
    engine::TextureCache::destroyInstance();
}

// A lost picture does not make the map unusable: create still succeeds, counts the picture as
// missing and logs it once.
TEST_F(TiledMapFixture, MissingTilesetImageLogsAndDrawsNothingForIt) {
    MapLayout layout;
    layout.width = 1;
    layout.height = 1;
    layout.tilesetXml = tilesetElement("nowhere.png", 8, 8, 8, 8);
    layout.layers.push_back({"l", {1}, Encoding::Csv});
    writeFile(path("noimage.tmx"), mapXml(layout));
    tolvane::test::LogCapture log;
    engine::TMXTiledMap* map = engine::TMXTiledMap::create(path("noimage.tmx"));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getMissingImageCount(), 1);
    EXPECT_EQ(log.count("tile set image"), 1u);
    Picture ours = renderWithEngine(map);
    // The top byte is alpha and is masked off, since kBackground holds only the three colour
    // channels. The pixel in the middle of the map's one cell must still show the cleared
    // background.
    EXPECT_EQ(ours.pixel(4, 4) & 0xFFFFFF, kBackground);
}

} // namespace
