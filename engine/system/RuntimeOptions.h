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
    // True when no X11 or Wayland display is reachable.
    static bool noDisplay();
};

} // namespace engine
