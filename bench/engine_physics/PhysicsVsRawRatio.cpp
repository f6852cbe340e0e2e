// Both levels stepped frame by frame in turn, so that a busy machine slows them alike and the
// ratio stays meaningful.
#include "bench/engine_physics/EnginePhysicsLevel.h"
#include "bench/engine_physics/RawChipmunkLevel.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

void BM_PhysicsToRawRatio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    bench::RawChipmunkLevel raw;
    bench::EnginePhysicsLevel engine;
    raw.warmUp();
    engine.warmUp();
    Clock::duration rawTime{};
    Clock::duration engineTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        raw.frame();
        const auto t1 = Clock::now();
        engine.frame();
        const auto t2 = Clock::now();
        rawTime += t1 - t0;
        engineTime += t2 - t1;
    }
    const double frames = static_cast<double>(state.iterations());
    const double rawUs = std::chrono::duration<double, std::micro>(rawTime).count() / frames;
    const double engineUs = std::chrono::duration<double, std::micro>(engineTime).count() / frames;
    state.counters["raw_us"] = rawUs;
    state.counters["engine_us"] = engineUs;
    state.counters["ratio"] = engineUs / rawUs;
}
BENCHMARK(BM_PhysicsToRawRatio)->Unit(benchmark::kMicrosecond);

} // namespace
