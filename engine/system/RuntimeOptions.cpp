/*
 * Turns the command line into a RuntimeOptions value: one pass over the arguments fills the
 * fields, puts the game's own options into `extra` and collects problems as text instead of
 * stopping at the first. The help text comes from a table separate from the chain of comparisons
 * that parses, so a new option has to be added in both places. adoptReplayHeader is a later step
 * on a parsed value: it reads the file named by `replay` and fills in the level and seed that
 * parsing left unset.
 */
#include "engine/system/RuntimeOptions.h"

#include "engine/input/InputReplay.h"

#include <charconv>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace engine {

namespace {

struct OptionHelp {
    const char* name;
    const char* meaning;
};

// Kept in step with the README's table of options.
constexpr OptionHelp kOptionHelp[] = {
    {"--headless", "no window, dummy audio, virtual clock of exactly 1/60 s per frame (also "
                   "used when there is no display)"},
    {"--frames N", "stop after N frames"},
    {"--seed S", "seed the random source (same input, seed and build: the same run)"},
    {"--screenshot F.png", "write the last frame into F.png"},
    {"--replay F", "feed recorded input"},
    {"--record F", "write the run's input (touches, keys, gamepad) to F, in the replay format"},
    {"--level N", "start straight in level N"},
    {"--demo", "run the engine's demo scene instead of the game"},
    {"--watch", "with --level N: rebuild levels/levelNN.tmx and restart the level whenever it "
                "changes"},
    {"--data-dir D", "the writable folder (saved data)"},
    {"--lang CODE", "play in this language (en, fr, it, de, es, ru, pt, ar); kept for later "
                    "runs, as the options page keeps it"},
    {"--fullscreen", "start fullscreen (F11 or Alt+Enter toggles it)"},
    {"--renderer R", "what draws the window: software, opengl or auto (the default: OpenGL "
                     "unless it runs on the CPU, as with no GPU); overrides the settings file"},
    {"--debug", "also print the game's debug lines to standard error"},
    {"--popup NAME", "with --level N: open a popup over the level half a second in (pause, "
                     "revive, skip, burst), to look at it"},
    {"--ads=none|instant|slow", "how the simulated ad network answers (default instant)"},
    {"--promo-host H", "the cross-promotion server (host[:port], https unless http:// is "
                       "given); empty = never fetch"},
    {"--help, -h", "print this list and exit"},
    {"--version", "print the version and exit"},
};

// Options the game itself reads from `extra`, and whether a value follows them.
struct GameOption {
    const char* name;
    // False for a bare flag, which goes into `extra` as one word; true for an option that goes in
    // as two, name and value.
    bool takesValue;
};
constexpr GameOption kGameOptions[] = {
    {"--demo", false}, {"--promo-host", true}, {"--watch", false}, {"--popup", true}};

// Null means the name is not one of the game's, which parse reports as an unknown option. parse
// asks here only after the engine's own names have failed to match.
const GameOption* findGameOption(const std::string& name) {
    for (const GameOption& option : kGameOptions) {
        if (name == option.name) {
            return &option;
        }
    }
    return nullptr;
}

// Succeeds only when the whole text is a number that fits T. from_chars skips no leading blanks
// and takes no plus sign, and the end check refuses leftovers, so "12x" and "" both fail. A minus
// sign fails for the unsigned --frames and --seed, while --level, an int, accepts "-3".
template <typename T> bool parseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}
} // namespace

bool RuntimeOptions::noDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable set to an empty string counts as unset. Only the environment is looked at; no
    // connection to a display is tried.
    return (!x11 || !*x11) && (!wayland || !*wayland);
}

RuntimeOptions RuntimeOptions::parse(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // Starts at 1 because argv[0] is the program's name, which would otherwise be reported as an
    // unknown option.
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
        // Splits at the first '=', so a value may contain more of them: --data-dir=/tmp/a=b gives
        // the name "--data-dir" and the value "/tmp/a=b". Words that do not start with "--" are
        // left whole.
        if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            hasInlineValue = true;
        }
        // Takes the value after '=' or the next argument. An empty one is refused: it names
        // no file, folder or choice (and would quietly mean the default).
        auto takeValue = [&](std::string& out) {
            if (hasInlineValue) {
                out = value;
            } else if (i + 1 < args.size()) {
                // Moves the loop's own index on, so the value is not read again as an option. The
                // next word is taken whatever it looks like: `--record --debug` records to a file
                // named "--debug" and leaves debug off.
                out = args[++i];
            } else {
                o.errors.push_back("option " + name + " needs a value");
                return false;
            }
            if (out.empty() && name != "--promo-host") {
                // `out` already holds the empty string here, which for the string fields is the
                // same as not given.
                o.errors.push_back("option " + name + " needs a value, not an empty one");
                return false;
            }
            return true;
        };
        // A whole number; anything else is an error and leaves the option unset.
        auto takeNumber = [&]<typename T>(std::optional<T>& out) {
            std::string v;
            T n{};
            if (!takeValue(v)) {
                return;
            }
            // Parsed into a local first, so a bad value does not disturb an earlier good one:
            // `--level 3 --level x` reports an error and level stays 3.
            if (parseNumber(v, n)) {
                out = n;
            } else {
                o.errors.push_back(name + " wants a whole number, not \"" + v + "\"");
            }
        };
        if (name == "--help" || name == "-h") {
            o.help = true;
        } else if (name == "--version") {
            o.version = true;
        } else if (name == "--headless") {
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
            // Only as --ads=MODE: a separate word would take the next option for the mode.
            if (hasInlineValue) {
                takeValue(o.ads);
            } else {
                o.errors.push_back("option --ads wants its mode after '=': --ads=none, "
                                   "--ads=instant or --ads=slow");
            }
        } else if (name == "--renderer") {
            if (std::string v; takeValue(v)) {
                o.renderer = parseRendererChoice(v);
                if (!o.renderer) {
                    o.errors.push_back("--renderer wants software, opengl or auto, not \"" + v +
                                       "\"");
                }
            }
        } else if (const GameOption* game = findGameOption(name)) {
            // As "NAME VALUE" whichever way it was given.
            std::string v;
            if (!game->takesValue) {
                o.extra.push_back(arg);
            } else if (takeValue(v)) {
                // Pushed only once the value has been accepted, so `extra` never holds such a name
                // without its value. --popup=pause and --popup pause both end up as "--popup",
                // "pause".
                o.extra.push_back(name);
                o.extra.push_back(v);
            }
        } else {
            o.errors.push_back("unknown option \"" + arg + "\" (--help lists the options)");
        }
    }
    // On a machine without a display this makes deterministic() true even when no option was
    // given.
    o.headless = o.headlessRequested || noDisplay();
    return o;
}

std::string RuntimeOptions::helpText(const std::string& program) {
    std::string text = "usage: " + program + " [options]\n\noptions:\n";
    for (const auto& option : kOptionHelp) {
        std::string name = option.name;
        // Pads names to a column of 26: "--seed S" has 8 characters and gets 18 blanks. A name of
        // 26 or more gets a single blank; testing the size first keeps the unsigned subtraction
        // from wrapping.
        text += "  " + name + std::string(name.size() < 26 ? 26 - name.size() : 1, ' ') +
                option.meaning + "\n";
    }
    return text;
}

// Without a replay this changes nothing and returns true. It has to run before level, seed or
// replayEnd are used, since it may set all three.
bool RuntimeOptions::adoptReplayHeader() {
    if (replay.empty()) {
        return true;
    }
    std::string text;
    std::string reason;
    if (!InputReplay::readFile(replay, text, reason)) {
        errors.push_back("replay file " + replay + " " + reason);
        return false;
    }
    const InputReplay header = InputReplay::parse(text);
    if (!level) {
        level = header.level();
    } else if (header.level() && *header.level() != *level) {
        // The command line wins, and only a real difference is worth a warning: --level 5 over a
        // recording of level 3 is reported, over one of level 5 it is not. A seed given on the
        // command line wins silently.
        warnings.push_back("--level " + std::to_string(*level) + " replaces level " +
                           std::to_string(*header.level()) + " of the replay " + replay);
    }
    if (!seed) {
        seed = header.seed();
    }
    // Takes the last entry for the latest one, which relies on the entries being in frame order.
    if (!header.entries().empty()) {
        replayEnd = header.entries().back().frame;
    }
    return true;
}

} // namespace engine
