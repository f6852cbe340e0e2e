#include "engine/system/RuntimeOptions.h"

#include "engine/input/InputReplay.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

namespace engine {

namespace {
template <typename T> bool parseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}
} // namespace

bool RuntimeOptions::noDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (!x11 || !*x11) && (!wayland || !*wayland);
}

RuntimeOptions RuntimeOptions::parse(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
    }
    return parse(args);
}

RuntimeOptions RuntimeOptions::parse(const std::vector<std::string>& args) {
    RuntimeOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string name = arg;
        std::string value;
        bool hasInlineValue = false;
        if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            hasInlineValue = true;
        }
        // Takes the value after '=' or the next argument.
        auto takeValue = [&](std::string& out) {
            if (hasInlineValue) {
                out = value;
                return true;
            }
            if (i + 1 < args.size()) {
                out = args[++i];
                return true;
            }
            o.errors.push_back("option " + name + " needs a value");
            return false;
        };
        // A whole number; anything else is an error and leaves the option unset.
        auto takeNumber = [&]<typename T>(std::optional<T>& out) {
            std::string v;
            T n{};
            if (!takeValue(v)) {
                return;
            }
            if (parseNumber(v, n)) {
                out = n;
            } else {
                o.errors.push_back(name + " wants a whole number, not \"" + v + "\"");
            }
        };
        if (name == "--headless") {
            o.headlessRequested = true;
        } else if (name == "--debug") {
            o.debug = true;
        } else if (name == "--fullscreen") {
            o.fullscreen = true;
        } else if (name == "--frames") {
            takeNumber(o.frames);
        } else if (name == "--seed") {
            takeNumber(o.seed);
        } else if (name == "--level") {
            takeNumber(o.level);
        } else if (name == "--screenshot") {
            takeValue(o.screenshot);
        } else if (name == "--replay") {
            takeValue(o.replay);
        } else if (name == "--record") {
            takeValue(o.record);
        } else if (name == "--data-dir") {
            takeValue(o.dataDir);
        } else if (name == "--lang") {
            takeValue(o.lang);
        } else if (name == "--ads") {
            takeValue(o.ads);
        } else {
            o.extra.push_back(arg);
        }
    }
    o.headless = o.headlessRequested || noDisplay();
    return o;
}

void RuntimeOptions::adoptReplayHeader() {
    if (replay.empty()) {
        return;
    }
    std::ifstream in(replay, std::ios::binary);
    if (!in) {
        return; // the runtime reports the missing file when it loads the replay
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const InputReplay header = InputReplay::parse(text);
    if (!level) {
        level = header.level();
    } else if (header.level() && *header.level() != *level) {
        errors.push_back("--level " + std::to_string(*level) + " replaces level " +
                         std::to_string(*header.level()) + " of the replay " + replay);
    }
    if (!seed) {
        seed = header.seed();
    }
}

} // namespace engine
