// All 35 level replays headless, back to back in one process: the cost of proving every level
// winnable, and how many times faster than real time the game plays without a screen.
#include "app/LevelRun.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

void BM_ReplayAllLevels(benchmark::State& state) {
    double played = 0.0;
    double wall = 0.0;
    int won = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        uint64_t frames = 0;
        won = 0;
        for (int level = 1; level <= 35; ++level) {
            char name[64];
            std::snprintf(name, sizeof name, "/levels/replays/level%02d.replay", level);
            const std::string replay = std::string(TOLVANE_SOURCE_DIR) + name;
            if (!std::filesystem::exists(replay)) {
                continue;
            }
            LevelRun run;
            run.level = level;
            run.replay = replay;
            run.maxFrames = 60 * 540;
            const LevelRunResult r = playLevel(run);
            frames += r.frames;
            won += r.won ? 1 : 0;
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        played += static_cast<double>(frames) / 60.0;
    }
    state.counters["levels_won"] = won;
    state.counters["played_s"] = played / static_cast<double>(state.iterations());
    state.counters["x_real_time"] = wall > 0 ? played / wall : 0.0;
}
BENCHMARK(BM_ReplayAllLevels)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();
