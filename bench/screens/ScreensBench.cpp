// The scenes around the level: how soon the menu draws once the logo ends, and whether a long
// session of menu, level map, level, results and back keeps its memory.
#include "actors/GameSheets.h"
#include "bench/support/HeadlessBench.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Random.h"
#include "engine/core/RefPtr.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/media/TextureCache.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "engine/system/Director.h"
#include "engine/system/UserDefault.h"
#include "game/GameScene.h"
#include "screens/GameoverScene.h"
#include "screens/LevelSelectionScene.h"
#include "screens/LogoScene.h"
#include "screens/MenuScene.h"
#include "screens/SceneFlow.h"
#include "services/SavedKeys.h"
#include "ui/SceneRouter.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <thread>

namespace {

using bench::stepFrame;

constexpr double kMiB = 1024.0 * 1024.0;

bool setUpEngine() {
    static const bool ready = [] {
        bench::setUpHeadless("tolvane-screens-bench", /*fresh=*/true);
        engine::Random::seed(7);
        // Terms accepted and the first status check done: no popup in the way.
        engine::UserDefault* store = engine::UserDefault::getInstance();
        store->setIntegerForKey(SavedKeys::SAVED_ACCEPT, 1);
        store->setIntegerForKey(SavedKeys::SAVED_DELAY_REWARD, 1);
        store->flush();
        engine::Director* director = engine::Director::getInstance();
        director->setFrameSize(960, 640);
        director->setDesignResolutionSize(960, 640, engine::ResolutionPolicy::FIXED_HEIGHT);
        SceneFlow::installScreens();
        return true;
    }();
    return ready;
}

bool runUntil(const std::function<bool()>& done, int maxFrames = 1200) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) {
            return true;
        }
        stepFrame();
    }
    return done();
}

template <typename T> T* runningLayer() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || dynamic_cast<engine::TransitionScene*>(scene)) {
        return nullptr;
    }
    for (engine::Node* child : scene->getChildren()) {
        if (auto* layer = dynamic_cast<T*>(child)) {
            return layer;
        }
    }
    return nullptr;
}

void dropSheets() {
    engine::AutoreleasePool::current()->clear();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
}

// From the logo's end (gotoGame) to the menu's first frame drawn, with the eight sheets'
// pictures decoded while the logo showed. `headStart` 0 measures the same without it.
void BM_MenuReady(benchmark::State& state) {
    if (!setUpEngine()) {
        return;
    }
    const bool headStart = state.range(0) != 0;
    engine::Director* director = engine::Director::getInstance();
    auto renderer = engine::OffscreenRenderer::create(960, 640);
    director->setRenderer(renderer.get());
    for (auto _ : state) {
        state.PauseTiming();
        director->replaceScene(engine::Scene::create());
        stepFrame();
        dropSheets();
        engine::Scene* logoScene = headStart ? LogoScene::createScene() : engine::Scene::create();
        director->replaceScene(logoScene);
        stepFrame();
        // The logo shows for three seconds; the decoding is done long before.
        while (!engine::TextureCache::getInstance()->isBackgroundDecodingDone()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        state.ResumeTiming();

        if (headStart) {
            runningLayer<LogoScene>()->gotoGame();
        } else {
            director->replaceScene(MenuScene::createScene());
        }
        stepFrame(); // the menu's first frame, drawn

        state.PauseTiming();
        if (!runningLayer<MenuScene>()) {
            state.SkipWithError("the menu is not running");
            break;
        }
        state.ResumeTiming();
    }
    director->replaceScene(engine::Scene::create());
    stepFrame();
    director->setRenderer(nullptr);
}
BENCHMARK(BM_MenuReady)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(10);

// One round as a player makes it: Play, level 1 on the map, the level, the results of a win,
// Abort back to a new menu. False when a step does not come.
bool oneRound() {
    MenuScene* menu = nullptr;
    if (!runUntil([&] { return (menu = runningLayer<MenuScene>()) != nullptr; })) {
        return false;
    }
    runUntil([] { return false; }, 40); // the menu settles, its status check has run
    menu->gotoMenu(MenuScene::CodePlay);
    LevelSelectionScene* map = nullptr;
    if (!runUntil([&] { return (map = runningLayer<LevelSelectionScene>()) != nullptr; })) {
        return false;
    }
    stepFrame();
    map->gotoLevel(1);
    if (!runUntil([] { return runningLayer<GameScene>() != nullptr; })) {
        return false;
    }
    runUntil([] { return false; }, 60); // a second of play
    engine::Director::getInstance()->pushScene(SceneRouter::installed()->resultsScene(1, 3));
    GameoverScene* results = nullptr;
    if (!runUntil([&] { return (results = runningLayer<GameoverScene>()) != nullptr; })) {
        return false;
    }
    runUntil([] { return false; }, 120); // the stars fly in
    results->menuPressed(nullptr, GameoverScene::kCodeAbort);
    return runUntil([] { return runningLayer<MenuScene>() != nullptr; });
}

// Fifty rounds; the resident memory after the 50th must stay within 1 MiB of the 5th, which
// holds only when the results scene lets go of the whole level under it.
void BM_LevelRoundTrip(benchmark::State& state) {
    if (!setUpEngine()) {
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    director->setRenderer(nullptr);
    GameSheets::load();
    long after5 = 0;
    long after50 = 0;
    for (auto _ : state) {
        director->replaceScene(MenuScene::createScene());
        for (int round = 1; round <= 50; ++round) {
            if (!oneRound()) {
                state.SkipWithError("a round did not complete");
                return;
            }
            engine::AutoreleasePool::current()->clear();
            if (round == 5) {
                after5 = bench::procStatusKiB("VmRSS");
            }
        }
        after50 = bench::procStatusKiB("VmRSS");
    }
    state.counters["rss_after_5_MiB"] = static_cast<double>(after5) * 1024.0 / kMiB;
    state.counters["rss_after_50_MiB"] = static_cast<double>(after50) * 1024.0 / kMiB;
    state.counters["growth_KiB"] = static_cast<double>(after50 - after5);
    state.counters["scenes_on_stack"] = static_cast<double>(director->getSceneStackSize());
    state.counters["frames"] = static_cast<double>(director->getTotalFrames());
}
BENCHMARK(BM_LevelRoundTrip)->Unit(benchmark::kMillisecond)->Iterations(1);

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// From the map's Play of level 1 to the level running, every frame drawn: the loading overlay's
// second (the level's pictures decoded one a frame meanwhile), then the level is built and the
// map slides out. Arg 1: the level's own pictures (tiles, strips) were let go when it was last
// left, as in play. Arg 0: an old level scene still holds them. loading_frame_ms and
// change_frame_ms are the longest frame of the overlay and of the change (from the level's
// building to its first frame running), averaged over the changes; in the main thread's CPU
// time, where the pictures are decoded (a busy machine does not stretch it).
constexpr int kLoadingFrames = 60; // the loading overlay's second

void BM_MapToLevel(benchmark::State& state) {
    if (!setUpEngine()) {
        return;
    }
    const bool released = state.range(0) != 0;
    engine::Director* director = engine::Director::getInstance();
    auto renderer = engine::OffscreenRenderer::create(960, 640);
    director->setRenderer(renderer.get());
    GameSheets::load();
    engine::RefPtr<engine::Scene> lastLevel;
    double loadingSum = 0;
    double changeSum = 0;
    int changes = 0;
    size_t texturesAtStart = 0;
    // The longest of the frames `step` runs, `frames` at most, until `done`.
    auto longestFrame = [](int frames, const std::function<bool()>& done) {
        double longest = 0;
        double start = threadCpuMs();
        for (int i = 0; i < frames && !done(); ++i) {
            stepFrame();
            const double now = threadCpuMs();
            longest = std::max(longest, now - start);
            start = now;
        }
        return longest;
    };
    for (auto _ : state) {
        state.PauseTiming();
        director->replaceScene(LevelSelectionScene::createScene());
        LevelSelectionScene* map = nullptr;
        if (!runUntil([&] { return (map = runningLayer<LevelSelectionScene>()) != nullptr; })) {
            state.SkipWithError("the map did not come");
            break;
        }
        stepFrame();
        texturesAtStart = engine::TextureCache::getInstance()->getTextureCount();
        state.ResumeTiming();

        // As the map does it: the level's pictures decode while the loading overlay shows.
        const double startLoading = threadCpuMs();
        map->preloadPictures(GameScene::picturesOf(1));
        const double call = threadCpuMs() - startLoading;
        const double loading = std::max(call, longestFrame(kLoadingFrames, [] { return false; }));
        const double startChange = threadCpuMs();
        map->startLevel(1);
        const double build = threadCpuMs() - startChange;
        // The build runs in a frame of the game; here it is counted with the first one.
        bool running = false;
        const double change = build + longestFrame(120, [&] {
                                  return running = runningLayer<GameScene>() != nullptr;
                              });

        state.PauseTiming();
        if (!running) {
            state.SkipWithError("the level did not come");
            break;
        }
        loadingSum += loading;
        changeSum += change;
        ++changes;
        if (!released) {
            lastLevel = director->getRunningScene();
        }
        state.ResumeTiming();
    }
    director->replaceScene(engine::Scene::create());
    stepFrame();
    lastLevel = nullptr;
    director->setRenderer(nullptr);
    state.counters["loading_frame_ms"] = changes > 0 ? loadingSum / changes : 0;
    state.counters["change_frame_ms"] = changes > 0 ? changeSum / changes : 0;
    state.counters["textures_on_the_map"] = static_cast<double>(texturesAtStart);
}
BENCHMARK(BM_MapToLevel)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
BENCHMARK_MAIN();
