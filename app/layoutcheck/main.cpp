// tolvane-layoutcheck: every screen and popup, in every language and window size, checked for
// what a player would see wrong (see LayoutCheck). One line per fault, then
// "N screens checked, F faults"; the exit status is 1 when there is any fault.
//   tolvane-layoutcheck [--lang CODE]... [--size WxH]... [--screen NAME]... [--pictures DIR]
//   tolvane-layoutcheck --list
// Each option may be given again to add another; without one, all of them. --pictures saves
// every frame checked as DIR/<screen>-<lang>-<W>x<H>.png, to look at.
#include "app/layoutcheck/LayoutRun.h"
#include "app/layoutcheck/LayoutScreens.h"
#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct WindowSize {
    int width;
    int height;
};

// Both the default set and the list that --lang values are checked against, so a language missing
// here cannot be asked for.
const std::vector<std::string> kLanguages = {"en", "fr", "it", "de", "es", "ru", "pt", "ar"};
const std::vector<WindowSize> kSizes = {{960, 640}, {1280, 720}, {1920, 1080}, {640, 800}};

struct Args {
    std::vector<std::string> langs;
    std::vector<WindowSize> sizes;
    std::vector<std::string> screens;
    std::string pictures;
    bool list = false;
};

// "960x640" reads as number, character, number and passes; "960X640" and "0x640" do not. The size
// may be partly written even when the result is false.
bool parseSize(const std::string& text, WindowSize& size) {
    char x = 0;
    return std::sscanf(text.c_str(), "%d%c%d", &size.width, &x, &size.height) == 3 && x == 'x' &&
           size.width > 0 && size.height > 0;
}

bool parse(int argc, char** argv, Args& args) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        // Handled ahead of the value check below, as it is the one option that takes no value.
        if (flag == "--list") {
            args.list = true;
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "tolvane-layoutcheck: %s needs a value\n", flag.c_str());
            return false;
        }
        // Steps past the value, so the loop goes on at the next option.
        const std::string value = argv[++i];
        WindowSize size{};
        if (flag == "--lang") {
            args.langs.push_back(value);
        } else if (flag == "--size" && parseSize(value, size)) {
            args.sizes.push_back(size);
        } else if (flag == "--screen") {
            args.screens.push_back(value);
        } else if (flag == "--pictures") {
            args.pictures = value;
        } else {
            std::fprintf(stderr, "tolvane-layoutcheck: cannot use %s %s\n", flag.c_str(),
                         value.c_str());
            return false;
        }
    }
    return true;
}

// An empty choice means everything. Names must match exactly, including case and spaces.
bool wanted(const std::vector<std::string>& chosen, const std::string& name) {
    if (chosen.empty()) {
        return true;
    }
    for (const auto& one : chosen) {
        if (one == name) {
            return true;
        }
    }
    return false;
}

// Spaces in the screen name become dashes: "daily reward", "fr" and 960 by 640 give
// "daily-reward-fr-960x640.png".
std::string fileName(const std::string& screen, const std::string& lang, WindowSize size) {
    std::string name = screen;
    for (char& c : name) {
        c = c == ' ' ? '-' : c;
    }
    return name + "-" + lang + "-" + std::to_string(size.width) + "x" +
           std::to_string(size.height) + ".png";
}

} // namespace

int main(int argc, char** argv) {
    Args args;
    if (!parse(argc, argv, args)) {
        // Status 2 is for bad arguments, which keeps them apart from the 1 that reports faults.
        return 2;
    }
    if (args.list) {
        for (const auto& screen : layoutScreens()) {
            std::printf("%s\n", screen.name.c_str());
        }
        return 0;
    }
    for (const auto& lang : args.langs) {
        if (!wanted(kLanguages, lang)) {
            std::fprintf(stderr, "tolvane-layoutcheck: no language %s\n", lang.c_str());
            return 2;
        }
    }
    // Checked before anything runs: a misspelt name would match no screen, and the run would end
    // with 0 faults and status 0.
    for (const auto& name : args.screens) {
        bool known = false;
        for (const auto& screen : layoutScreens()) {
            known = known || screen.name == name;
        }
        if (!known) {
            std::fprintf(stderr, "tolvane-layoutcheck: no screen \"%s\" (--list)\n", name.c_str());
            return 2;
        }
    }
    if (!args.pictures.empty()) {
        std::error_code ec;
        // Missing parent folders are made too, and a folder that already exists is no error.
        std::filesystem::create_directories(args.pictures, ec);
    }
    // SDL reads these when its video and audio start, so they are set before the first case runs.
    // The final 1 replaces whatever value the environment already had.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // With no choice made, each screen runs in 8 languages times 4 sizes, 32 cases. A language or
    // size given twice is run and counted twice; a screen given twice still runs once, because the
    // loop goes over the table.
    const auto& langs = args.langs.empty() ? kLanguages : args.langs;
    const auto& sizes = args.sizes.empty() ? kSizes : args.sizes;
    int checked = 0;
    int faults = 0;
    for (const auto& screen : layoutScreens()) {
        if (!wanted(args.screens, screen.name)) {
            continue;
        }
        for (const auto& lang : langs) {
            for (const WindowSize size : sizes) {
                LayoutCase c{&screen, lang, size.width, size.height, {}};
                if (!args.pictures.empty()) {
                    c.picture =
                        (std::filesystem::path(args.pictures) / fileName(screen.name, lang, size))
                            .string();
                }
                const LayoutCaseResult result = runLayoutCase(c);
                // Counts cases, not distinct screens: one screen in two languages and four sizes
                // adds 8.
                ++checked;
                const std::string where = screen.name + " " + lang + " " +
                                          std::to_string(size.width) + "x" +
                                          std::to_string(size.height);
                if (!result.problem.empty()) {
                    std::printf("%s: %s\n", where.c_str(), result.problem.c_str());
                    // A case that could not be checked counts as a fault, so it cannot pass
                    // unnoticed in the exit status.
                    ++faults;
                }
                for (const auto& fault : result.faults) {
                    std::printf("%s: %s: %s\n", where.c_str(), fault.node.c_str(),
                                fault.what.c_str());
                    ++faults;
                }
                // Output to a pipe or file is buffered in blocks; flushing after each case shows
                // progress and keeps the lines already printed if a later case ends the program.
                std::fflush(stdout);
            }
        }
    }
    std::printf("%d screens checked, %d faults\n", checked, faults);
    return faults == 0 ? 0 : 1;
}
