#include "tests/layering/IncludeLayering.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <set>

namespace tolvane::test {

namespace {

// Which folders each source folder may include, itself first. The folders below one another:
// engine <- services <- platform, actors, ui <- game <- screens <- app; the level file format
// is shared by the game and the tools, and the route finder in app draws its pictures with
// the tools' map renderer (tools depend on nothing but the engine and the level format).
const std::map<std::string, std::set<std::string>>& allowedIncludes() {
    static const std::map<std::string, std::set<std::string>> table = {
        {"engine", {"engine"}},
        {"levelformat", {"levelformat"}},
        {"services", {"services", "engine"}},
        {"platform", {"platform", "services", "engine"}},
        {"actors", {"actors", "services", "engine"}},
        {"ui", {"ui", "platform", "actors", "services", "engine"}},
        {"game", {"game", "ui", "platform", "actors", "services", "levelformat", "engine"}},
        {"screens",
         {"screens", "game", "ui", "platform", "actors", "services", "levelformat", "engine"}},
        {"app",
         {"app", "screens", "game", "ui", "platform", "actors", "services", "levelformat", "tools",
          "engine"}},
        {"tools", {"tools", "levelformat", "engine"}},
    };
    return table;
}

// Folders an include can point into: the source folders and the test, benchmark and fuzz
// trees, which no source folder may use.
bool isProjectFolder(const std::string& name) {
    return allowedIncludes().count(name) != 0 || name == "tests" || name == "bench" ||
           name == "fuzz";
}

bool isSource(const std::filesystem::path& file) {
    const std::string ext = file.extension().string();
    return ext == ".cpp" || ext == ".h";
}

// The path of a quoted include on this line ("x/Y.h" of `#include "x/Y.h"`), if any.
std::optional<std::string> quotedInclude(const std::string& line) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') {
        return std::nullopt;
    }
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) {
        return std::nullopt;
    }
    const size_t open = line.find_first_not_of(" \t", i + 7);
    if (open == std::string::npos || line[open] != '"') {
        return std::nullopt;
    }
    const size_t close = line.find('"', open + 1);
    if (close == std::string::npos) {
        return std::nullopt;
    }
    return line.substr(open + 1, close - open - 1);
}

} // namespace

std::vector<std::string> includeLayeringFaults(const std::filesystem::path& root) {
    std::vector<std::string> faults;
    for (const auto& [folder, allowed] : allowedIncludes()) {
        const std::filesystem::path dir = root / folder;
        if (!std::filesystem::is_directory(dir)) {
            continue;
        }
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
            if (entry.is_regular_file() && isSource(entry.path())) {
                files.push_back(entry.path());
            }
        }
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            std::ifstream in(file);
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                const std::optional<std::string> path = quotedInclude(line);
                if (!path || path->find('/') == std::string::npos) {
                    continue;
                }
                const std::string target = path->substr(0, path->find('/'));
                if (isProjectFolder(target) && allowed.count(target) == 0) {
                    faults.push_back(std::filesystem::relative(file, root).string() + ":" +
                                     std::to_string(number) + ": includes \"" + *path + "\" (" +
                                     target + " is not below " + folder + ")");
                }
            }
        }
    }
    return faults;
}

} // namespace tolvane::test
