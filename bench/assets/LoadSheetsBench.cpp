// Loading the game's eight sprite sheets as the main menu does: property lists, webp
// textures, every frame into the frame cache. Reports the decoded texture bytes and the
// process's peak resident memory, which must stay within 150 MiB.
#include "bench/support/HeadlessBench.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/media/Texture2D.h"
#include "engine/media/TextureCache.h"

#include <benchmark/benchmark.h>
#include <string>

using namespace engine;

namespace {

constexpr int kSheets = 8;
constexpr double kMiB = 1024.0 * 1024.0;

void BM_LoadAllSheets(benchmark::State& state) {
    bench::useBuiltAssets();
    size_t frames = 0;
    double textureBytes = 0;
    for (auto _ : state) {
        SpriteFrameCache* cache = SpriteFrameCache::getInstance();
        cache->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
        textureBytes = 0;
        for (int i = 0; i < kSheets; ++i) {
            std::string plist = "main-" + std::to_string(i) + ".plist";
            if (!cache->addSpriteFramesWithFile(plist)) {
                state.SkipWithError(("cannot load " + plist).c_str());
                return;
            }
            Texture2D* t =
                TextureCache::getInstance()->addImage("main-" + std::to_string(i) + ".webp");
            if (t) {
                textureBytes += double(t->getPixelsWide()) * t->getPixelsHigh() * 4;
            }
        }
        frames = cache->getSpriteFrameCount();
        benchmark::DoNotOptimize(frames);
        AutoreleasePool::current()->clear();
    }
    state.counters["frames"] = double(frames);
    state.counters["decoded_MiB"] = textureBytes / kMiB;
    state.counters["peak_rss_MiB"] = double(bench::procStatusKiB("VmHWM")) / 1024.0;
}
BENCHMARK(BM_LoadAllSheets)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
