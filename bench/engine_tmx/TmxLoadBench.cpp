// Loading a level-sized map: 200 x 12 cells of 160 px tiles, two layers (ground and
// decoration) on one 1280 x 800 tile set, as the game's levels are laid out.
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/media/TextureCache.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/scene/TMXParser.h"
#include "engine/scene/TMXTiledMap.h"
#include "tests/engine/tmx/TmxMapWriter.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

namespace {

constexpr int kColumns = 200;
constexpr int kLines = 12;
constexpr int kTile = 160;

// Writes one tile set and the same map in two encodings, so that a difference between the CSV and
// Zlib timings comes from the encoding. The folder goes with the object.
class LevelFiles {
public:
    LevelFiles() {
        // The process id keeps two runs at the same time out of each other's folder.
        dir_ = std::filesystem::temp_directory_path() /
               ("tolvane-bench-tmx-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        SDL_Surface* sheet =
            SDL_CreateRGBSurfaceWithFormat(0, 1280, 800, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(sheet, nullptr, 0xFF336699);
        IMG_SavePNG(sheet, (dir_ / "tiles.png").c_str());
        SDL_FreeSurface(sheet);
        for (auto encoding : {tmxtest::Encoding::Csv, tmxtest::Encoding::Zlib}) {
            tmxtest::MapLayout layout;
            layout.width = kColumns;
            layout.height = kLines;
            layout.tileWidth = kTile;
            layout.tileHeight = kTile;
            layout.tilesetXml = tmxtest::tilesetElement("tiles.png", 1280, 800, kTile, kTile);
            // Cells are stored row by row and 0 leaves one empty. The ground fills rows 8 to 11,
            // with another tile for its top row; the cell at x = 3, y = 8 has index 1603.
            std::vector<uint32_t> ground(kColumns * kLines, 0), deco(kColumns * kLines, 0);
            for (int x = 0; x < kColumns; ++x) {
                for (int y = 8; y < kLines; ++y) {
                    ground[static_cast<size_t>(y * kColumns + x)] =
                        static_cast<uint32_t>(y == 8 ? 2 : 10);
                }
                // The decoration lies in the row just above the ground and cycles through eight
                // ids: x = 9 gives 18.
                deco[static_cast<size_t>(7 * kColumns + x)] = static_cast<uint32_t>(17 + x % 8);
            }
            layout.layers.push_back({"ground", ground, encoding});
            layout.layers.push_back({"decoration", deco, encoding});
            tmxtest::writeFile(path(encoding), tmxtest::mapXml(layout));
        }
    }
    ~LevelFiles() { std::filesystem::remove_all(dir_); }
    // Used for writing and for loading alike, so the names cannot drift apart.
    std::string path(tmxtest::Encoding encoding) const {
        return (dir_ / (std::string("level-") + tmxtest::encodingName(encoding) + ".tmx")).string();
    }

private:
    std::filesystem::path dir_;
};

const LevelFiles& files() {
    // Built on the first call and destroyed at normal exit. The benchmarks call files() before
    // their timed loops, so writing the maps is not measured.
    static LevelFiles instance;
    return instance;
}

void loadMap(benchmark::State& state, tmxtest::Encoding encoding, bool coldTextures) {
    const std::string path = files().path(encoding);
    engine::TextureCache::getInstance()->addImage(std::filesystem::path(path).parent_path() /
                                                  "tiles.png");
    for (auto _ : state) {
        if (coldTextures) {
            // Runs inside the timed loop, so emptying the cache counts towards the cold figure
            // too.
            engine::TextureCache::getInstance()->removeAllTextures();
        }
        engine::TMXTiledMap* map = engine::TMXTiledMap::create(path);
        if (map == nullptr) {
            state.SkipWithError("map did not load");
            break;
        }
        benchmark::DoNotOptimize(map);
        // Clearing the pool in each round keeps loaded maps from piling up, and its cost is part
        // of the measured time.
        engine::AutoreleasePool::current()->clear();
    }
}

// The figure that counts: a level's map with its tile set already decoded (the menu
// loads the art before a level starts).
void BM_TmxLoad200x12(benchmark::State& state) {
    loadMap(state, tmxtest::Encoding::Csv, false);
}
BENCHMARK(BM_TmxLoad200x12)->Unit(benchmark::kMillisecond);

void BM_TmxLoad200x12_Zlib(benchmark::State& state) {
    loadMap(state, tmxtest::Encoding::Zlib, false);
}
BENCHMARK(BM_TmxLoad200x12_Zlib)->Unit(benchmark::kMillisecond);

// Including decoding the 1280 x 800 tile set image each time.
void BM_TmxLoad200x12_ColdTextures(benchmark::State& state) {
    loadMap(state, tmxtest::Encoding::Csv, true);
}
BENCHMARK(BM_TmxLoad200x12_ColdTextures)->Unit(benchmark::kMillisecond);

void BM_TmxParse200x12(benchmark::State& state) {
    // Only the parser runs in the loop below; no TMXTiledMap is created.
    const std::string path = files().path(tmxtest::Encoding::Csv);
    for (auto _ : state) {
        auto result = engine::TMXParser::parseFile(path);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_TmxParse200x12)->Unit(benchmark::kMillisecond);

// One frame of the level's map as the game shows it: scaled by 0.8, scrolled to the middle
// of the level, drawn offscreen at 960 x 640. Culling keeps it to the visible cells.
void BM_TmxDrawLevelView(benchmark::State& state) {
    engine::TMXTiledMap* map = engine::TMXTiledMap::create(files().path(tmxtest::Encoding::Csv));
    auto renderer = engine::OffscreenRenderer::create(960, 640);
    if (map == nullptr || !renderer) {
        state.SkipWithError("no map or renderer");
        return;
    }
    // Holds the map for the whole benchmark whatever happens to the autorelease pool; the release
    // at the end balances it.
    map->retain();
    map->setScale(0.8f);
    // Moves column 100 of 200 to the left edge: 0.8 * 100 * 160 = 12800 px. A tile is then 128 px
    // wide, so 7.5 columns fill the 960 px view.
    map->setPosition(-0.8f * 100 * kTile, 0.0f);
    for (auto _ : state) {
        renderer->beginFrame();
        map->visit(*renderer, engine::AffineTransform::IDENTITY, engine::DrawState{});
        renderer->endFrame();
    }
    state.counters["triangles"] = renderer->getTrianglesSubmitted();
    map->release();
}
BENCHMARK(BM_TmxDrawLevelView)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
