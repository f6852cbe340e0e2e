// The CPU a window costs a frame, under Xvfb, with each renderer and with the automatic choice:
// level 1 shown for a long run and a short one, the difference divided by the frames between
// them, so the start-up and the exit cancel out. At 960 x 640 (the window's first size) and at
// 1920 x 1080 (fullscreen on a screen of that size).
#include "bench/process/GameProcess.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kShortRun = 60; // frames
constexpr int kLongRun = 300; // frames

const char* const kRenderers[] = {"software", "opengl", "auto"};

struct Screen {
    int width;
    int height;
    bool fullscreen;
};
constexpr Screen kScreens[] = {{1920, 1080, false}, {1920, 1080, true}};

bench::ProcessRun showLevel(const std::string& display, const std::string& renderer,
                            const Screen& screen, int frames, const fs::path& data) {
    std::vector<std::string> args{"--level",    "1",      "--frames",   std::to_string(frames),
                                  "--renderer", renderer, "--data-dir", data.string()};
    if (screen.fullscreen) {
        args.push_back("--fullscreen");
    }
    return bench::runProcess(TOLVANE_GAME, args, {"DISPLAY=" + display});
}

// Arguments: the screen (0: a 960 x 640 window, 1: fullscreen 1920 x 1080), the renderer.
void BM_WindowFrameCpu(benchmark::State& state) {
    const Screen& screen = kScreens[state.range(0)];
    const std::string renderer = kRenderers[state.range(1)];
    bench::VirtualDisplay display(screen.width, screen.height);
    if (display.display().empty()) {
        state.SkipWithError("no Xvfb to open a window on");
        return;
    }
    const fs::path data =
        fs::temp_directory_path() / ("tolvane-window-cpu-" + std::to_string(getpid()));
    double cpuPerFrame = 0;
    for (auto _ : state) {
        const bench::ProcessRun shortRun =
            showLevel(display.display(), renderer, screen, kShortRun, data);
        const bench::ProcessRun longRun =
            showLevel(display.display(), renderer, screen, kLongRun, data);
        if (shortRun.status != 0 || longRun.status != 0) {
            state.SkipWithError("the game did not exit with status 0");
            break;
        }
        const double perFrame = (longRun.cpuSeconds - shortRun.cpuSeconds) / (kLongRun - kShortRun);
        state.SetIterationTime(perFrame);
        cpuPerFrame += perFrame;
    }
    std::error_code ignored;
    fs::remove_all(data, ignored);
    state.SetLabel(renderer + (screen.fullscreen ? " 1920x1080" : " 960x640"));
    state.counters["cpu_ms_per_frame"] =
        benchmark::Counter(cpuPerFrame * 1000.0, benchmark::Counter::kAvgIterations);
    state.counters["cpu_percent_at_60fps"] =
        benchmark::Counter(cpuPerFrame * 60.0 * 100.0, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WindowFrameCpu)
    ->ArgNames({"fullscreen1080", "renderer"})
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace
