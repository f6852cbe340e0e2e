#include "engine/action/FadeTo.h"
#include "engine/action/MoveBy.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/system/Director.h"
#include "engine/system/Scheduler.h"

#include <benchmark/benchmark.h>

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
// Long enough that no action ends while the benchmark runs.
constexpr float kActionSeconds = 1.0e6f;

// One frame of the scheduler (actions, then updates) with `nodes` nodes, each running a move
// and a fade.
void BM_ActionsFrame10k(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::Scene* scene = engine::Scene::create();
    for (int i = 0; i < nodes; ++i) {
        engine::Node* node = engine::Node::create();
        node->setPosition(static_cast<float>(i % 960), static_cast<float>(i % 640));
        scene->addChild(node);
        node->runAction(engine::MoveBy::create(kActionSeconds, {100.0f, 50.0f}));
        node->runAction(engine::FadeTo::create(kActionSeconds, 0));
    }
    director->runWithScene(scene);
    director->mainLoop(kFrameSeconds); // the scene enters and the actions start
    engine::AutoreleasePool::current()->clear();
    engine::Scheduler* scheduler = director->getScheduler();
    for (auto _ : state) {
        scheduler->update(kFrameSeconds);
    }
    state.counters["actions"] = static_cast<double>(2 * nodes);
    director->reset();
}

BENCHMARK(BM_ActionsFrame10k)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
