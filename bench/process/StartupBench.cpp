// The whole process as a player or a test starts it: the release game spawned until it exits.
// Headless to the first level frame with the decoded-picture cache cold (emptied before each
// run) and warm, the same with that frame drawn into a screenshot, the raw floor of the same
// binary exiting at once (--version), and the first frame of a window under Xvfb.
#include "bench/process/GameProcess.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kGame = TOLVANE_GAME;

struct Folders {
    fs::path root =
        fs::temp_directory_path() / ("tolvane-startup-bench-" + std::to_string(getpid()));
    fs::path cache = root / "cache";
    fs::path data = root / "data";
    Folders() { fs::create_directories(data); }
    ~Folders() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    std::vector<std::string> env(const std::string& display = {}) const {
        std::vector<std::string> out{"XDG_CACHE_HOME=" + cache.string()};
        if (!display.empty()) {
            out.push_back("DISPLAY=" + display);
        }
        return out;
    }
};

enum class Cache { Cold, Warm };

// Spawns the game once per iteration and counts the wall time from spawn to exit.
void timeRuns(benchmark::State& state, const std::vector<std::string>& args, Cache cache,
              const std::string& display = {}) {
    Folders folders;
    std::vector<std::string> withData = args;
    withData.insert(withData.end(), {"--data-dir", folders.data.string()});
    if (cache == Cache::Warm) {
        bench::runProcess(kGame, withData, folders.env(display));
    }
    double cpu = 0;
    for (auto _ : state) {
        if (cache == Cache::Cold) {
            fs::remove_all(folders.cache);
        }
        const bench::ProcessRun run = bench::runProcess(kGame, withData, folders.env(display));
        if (run.status != 0) {
            state.SkipWithError("the game did not exit with status 0");
            return;
        }
        state.SetIterationTime(run.wallSeconds);
        cpu += run.cpuSeconds;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000.0, benchmark::Counter::kAvgIterations);
}

const std::vector<std::string> kLevelFrame = {"--headless", "--level", "1", "--frames", "1"};

void BM_ProcessStartRawFloor(benchmark::State& state) {
    timeRuns(state, {"--version"}, Cache::Warm);
}
BENCHMARK(BM_ProcessStartRawFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ProcessStartToLevelFrame(benchmark::State& state) {
    timeRuns(state, kLevelFrame, state.range(0) != 0 ? Cache::Warm : Cache::Cold);
}
BENCHMARK(BM_ProcessStartToLevelFrame)
    ->ArgName("warm")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// The same frame drawn: every picture it shows decoded, or read back from the cache.
void BM_ProcessStartToLevelPicture(benchmark::State& state) {
    const std::string shot =
        (fs::temp_directory_path() / ("tolvane-startup-" + std::to_string(getpid()) + ".png"))
            .string();
    std::vector<std::string> args = kLevelFrame;
    args.insert(args.end(), {"--screenshot", shot});
    timeRuns(state, args, state.range(0) != 0 ? Cache::Warm : Cache::Cold);
    fs::remove(shot);
}
BENCHMARK(BM_ProcessStartToLevelPicture)
    ->ArgName("warm")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// A window's first frame (the first screen, the logo, before the menu that follows it), shown
// under Xvfb and then the game closed.
void BM_ProcessStartToMenuFrame(benchmark::State& state) {
    bench::VirtualDisplay display(960, 640);
    if (display.display().empty()) {
        state.SkipWithError("no Xvfb to open a window on");
        return;
    }
    timeRuns(state, {"--frames", "1"}, state.range(0) != 0 ? Cache::Warm : Cache::Cold,
             display.display());
}
BENCHMARK(BM_ProcessStartToMenuFrame)
    ->ArgName("warm")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace
