// Both levels stepped frame by frame in turn, so that a busy machine slows them alike and the
// ratio stays meaningful.
#include "bench/engine_physics/EnginePhysicsLevel.h"
#include "bench/engine_physics/RawChipmunkLevel.h"
#include "bench/support/InTurn.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PhysicsToRawRatio(benchmark::State& state) {
    bench::RawChipmunkLevel raw;
    bench::EnginePhysicsLevel engine;
    raw.warmUp();
    engine.warmUp();
    bench::measureInTurn(
        state, "raw", [&raw] { raw.frame(); }, "engine", [&engine] { engine.frame(); });
}
BENCHMARK(BM_PhysicsToRawRatio)->Unit(benchmark::kMicrosecond);

} // namespace
