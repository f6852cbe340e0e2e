// One frame of the level through the engine: nodes moved, the camera panned, the world placed,
// stepped in 8 substeps with the listener, and written back.
#include "bench/engine_physics/EnginePhysicsLevel.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PhysicsLevelFrame(benchmark::State& state) {
    bench::EnginePhysicsLevel level;
    level.warmUp();
    for (auto _ : state) {
        level.frame();
    }
    state.counters["contacts"] = level.contactsPerFrame();
}
BENCHMARK(BM_PhysicsLevelFrame)->Unit(benchmark::kMicrosecond);

} // namespace
