#pragma once

#include "engine/system/RuntimeOptions.h"

#include <functional>
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

class Application;
class Renderer;

// The desktop front end: a window (SDL) or a headless run, the frame loop at the animation
// interval, and SDL events turned into touches, keys and lifecycle calls.
class Runtime {
public:
    // Headless runs start the virtual clock here, so every run sees the same time.
    static constexpr double kHeadlessClockStart = 1767225600.0; // 2026-01-01 00:00:00 UTC
    static constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;
    static constexpr uint64_t kHeadlessDefaultSeed = 1;
    static constexpr int kDefaultWindowWidth = 960;
    static constexpr int kDefaultWindowHeight = 640;
    // A command line that cannot be understood (as the usual command-line tools answer it).
    static constexpr int kUsageExitStatus = 2;

    // Renderer makers, installed by the render module: one for the window, one offscreen
    // software surface for headless screenshots. Without them frames run without drawing.
    using WindowRendererFactory = std::function<std::unique_ptr<Renderer>(SDL_Window*)>;
    using OffscreenRendererFactory = std::function<std::unique_ptr<Renderer>(int w, int h)>;
    static void setWindowRendererFactory(WindowRendererFactory factory);
    static void setOffscreenRendererFactory(OffscreenRendererFactory factory);

    // Hooks of a headless run, for tools and tests that play the game in-process: the input
    // hook runs in each frame's input slot (after a replay's events) and may dispatch events;
    // the frame hook runs after each frame with the number of frames run, and stops the run by
    // returning false. Empty functions remove them.
    using HeadlessInputHook = std::function<void(uint64_t frame)>;
    using HeadlessFrameHook = std::function<bool(uint64_t framesRun)>;
    static void setHeadlessHooks(HeadlessInputHook input, HeadlessFrameHook frame);

    // Runs the application to its end; returns the process exit status: non-zero when the
    // command line has errors or the run could not do what it was asked.
    static int run(Application& app, const RuntimeOptions& options);

    // Applies the options that configure engine services (log, clock, random, data folder).
    static void applyOptions(const RuntimeOptions& options);
    // Takes the data folder for this process alone; false (with an error line) when another
    // process has it. Before anything writes there.
    static bool lockDataFolder();
};

} // namespace engine
