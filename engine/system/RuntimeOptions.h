#pragma once

#include "engine/render/RendererChoice.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The command line of the desktop runtime. The game's own options (--demo) stay in `extra`, in
// their order; anything else unknown is an error, so a misspelt option is never ignored.
struct RuntimeOptions {
    bool headless = false;
    // Headless because asked for, or because there is no display.
    bool headlessRequested = false;
    std::optional<uint64_t> frames;
    std::optional<uint64_t> seed;
    std::string screenshot;
    std::string replay;
    std::string record;
    std::optional<int> level;
    std::string dataDir;
    std::string lang;
    bool debug = false;
    bool help = false;
    bool version = false;
    // Start the window fullscreen (F11 and Alt+Enter toggle it; the toggle is remembered).
    bool fullscreen = false;
    std::string ads;
    // --renderer; unset leaves it to the desktop settings file, else auto.
    std::optional<RendererChoice> renderer;
    std::vector<std::string> extra;
    // Problems found while parsing (an unknown option, a value missing or not a number), one
    // line each; a run with any of them does not start.
    std::vector<std::string> errors;
    // Things worth saying that do not stop the run, one line each.
    std::vector<std::string> warnings;

    static RuntimeOptions parse(int argc, const char* const* argv);
    static RuntimeOptions parse(const std::vector<std::string>& args);
    // What --help prints: usage and one line per option.
    static std::string helpText(const std::string& program);
    // With --replay, the level and seed written in the file's header are taken for those not
    // given on the command line, so a recording replays as it was made. False (with the line
    // in `errors`) when the replay cannot be read.
    bool adoptReplayHeader();
    // The frame of the replay's last input (0 without one), so a headless replay can run on
    // past it.
    uint64_t replayEnd = 0;
    // Fixed 1/60 s frames on the virtual clock and a seeded random source: a headless run, and
    // any run that records or replays input, so the same input gives the same run.
    bool deterministic() const { return headless || !record.empty() || !replay.empty(); }
    // True when no X11 or Wayland display is reachable.
    static bool noDisplay();
};

} // namespace engine
