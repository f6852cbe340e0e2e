// The baseline: the same level stepped by hand-written Chipmunk code, the way a game written
// straight against Chipmunk would hold it: static terrain on the space's static body, kinematic
// movers driven by velocity, the mask filter, and one collision handler with the same rules.
#include "bench/engine_physics/LevelLayout.h"
#include "bench/engine_physics/RawChipmunkLevel.h"

#include <benchmark/benchmark.h>

namespace {

void BM_RawChipmunkLevelFrame(benchmark::State& state) {
    bench::RawChipmunkLevel level;
    level.warmUp();
    for (auto _ : state) {
        level.frame();
    }
    state.counters["contacts"] = level.contactsPerFrame();
}
BENCHMARK(BM_RawChipmunkLevelFrame)->Unit(benchmark::kMicrosecond);

} // namespace
