#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The command line of the desktop runtime. Options it does not know stay in `extra` for the
// game, in their order.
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
    // Start the window fullscreen (F11 and Alt+Enter toggle it; the toggle is remembered).
    bool fullscreen = false;
    std::string ads;
    std::vector<std::string> extra;
    // Problems found while parsing (a value missing or not a number), one line each.
    std::vector<std::string> errors;

    static RuntimeOptions parse(int argc, const char* const* argv);
    static RuntimeOptions parse(const std::vector<std::string>& args);
    // With --replay, the level and seed written in the file's header are taken for those not
    // given on the command line, so a recording replays as it was made.
    void adoptReplayHeader();
    // Fixed 1/60 s frames on the virtual clock and a seeded random source: a headless run, and
    // any run that records or replays input, so the same input gives the same run.
    bool deterministic() const { return headless || !record.empty() || !replay.empty(); }
    // True when no X11 or Wayland display is reachable.
    static bool noDisplay();
};

} // namespace engine
