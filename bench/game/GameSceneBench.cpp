// The level scene of level 1: building it (map, HUD, every record), and one frame of it
// running (the scene's step and the physics step, nothing drawn).
#include "actors/GameSheets.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/media/AudioEngine.h"
#include "engine/media/NullAudioBackend.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "engine/system/Director.h"
#include "engine/system/FileUtils.h"
#include "game/GameScene.h"
#include "ui/ToastAlert.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

bool setUpEngine() {
    static const bool ready = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (!std::getenv("TOLVANE_ASSET_DIR")) {
            engine::FileUtils::getInstance()->setAssetRoot(TOLVANE_BUILD_ASSET_DIR);
        }
        engine::Log::setSink([](std::string_view) {}); // debug lines are not what we measure
        engine::AudioEngine::setBackend(std::make_unique<engine::NullAudioBackend>());
        const auto data = std::filesystem::temp_directory_path() / "tolvane-game-bench";
        std::filesystem::create_directories(data);
        engine::FileUtils::getInstance()->setWritablePath(data.string());
        engine::Clock::setVirtual(1767225600.0);
        engine::Director* director = engine::Director::getInstance();
        director->setFrameSize(960, 640);
        director->setDesignResolutionSize(960, 640, engine::ResolutionPolicy::FIXED_HEIGHT);
        return GameSheets::load();
    }();
    return ready;
}

void BM_InitLevel1(benchmark::State& state) {
    if (!setUpEngine()) {
        state.SkipWithError("the asset pack's sheets do not load");
        return;
    }
    for (auto _ : state) {
        engine::RefPtr<engine::Scene> scene = GameScene::createScene(1);
        benchmark::DoNotOptimize(scene.get());
        state.PauseTiming();
        if (!scene || !scene->getChildrenCount()) {
            state.SkipWithError("level 1 did not build");
            break;
        }
        ToastAlert::finalize();
        // As the director does when a scene goes: schedules, actions and listeners let go.
        scene->cleanup();
        scene.reset();
        engine::AutoreleasePool::current()->clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InitLevel1)->Unit(benchmark::kMillisecond);

void BM_Level1Frame(benchmark::State& state) {
    if (!setUpEngine()) {
        state.SkipWithError("the asset pack's sheets do not load");
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    director->setRenderer(nullptr);
    director->runWithScene(GameScene::createScene(1));
    // Let the hero land and the toast settle first.
    for (int i = 0; i < 120; ++i) {
        engine::Clock::advance(kFrameSeconds);
        director->mainLoop(kFrameSeconds);
    }
    GameScene* game = nullptr;
    for (engine::Node* child : director->getRunningScene()->getChildren()) {
        if (auto* layer = dynamic_cast<GameScene*>(child)) {
            game = layer;
        }
    }
    const float timeBefore = game ? game->timeLeft : 0.0f;
    for (auto _ : state) {
        engine::Clock::advance(kFrameSeconds);
        director->mainLoop(kFrameSeconds);
    }
    // The frames must have run the level's step, not an idle director.
    if (!game || !(game->timeLeft < timeBefore)) {
        state.SkipWithError("the level's frame did not run");
    } else {
        state.counters["bodies"] = static_cast<double>(
            director->getRunningScene()->getPhysicsWorld()->getAllBodies().size());
    }
    director->reset();
    ToastAlert::finalize();
    engine::AutoreleasePool::current()->clear();
}
BENCHMARK(BM_Level1Frame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
