/*
 * Keeps the desktop window's choices in a small key=value text file. Loading reads a bounded
 * number of bytes, parses them, logs each problem found and returns the settings; saving rebuilds
 * the text from the fields and writes it. Parsing has no overall failure: problems are collected
 * beside the settings, and whatever was not set keeps its default.
 */
#include "engine/system/DesktopSettings.h"

#include "engine/core/Log.h"
#include "engine/system/FileUtils.h"

namespace engine {

namespace {

// The result is a view into the caller's text, so that text must outlive it. Stripping '\r' lets
// files with CRLF line ends parse like the others.
std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// Matching is case-sensitive, so "True" is refused. On refusal `out` is untouched and the caller
// keeps the value it had.
bool parseSwitch(std::string_view value, bool& out) {
    if (value == "1" || value == "true" || value == "yes" || value == "on") {
        out = true;
        return true;
    }
    if (value == "0" || value == "false" || value == "no" || value == "off") {
        out = false;
        return true;
    }
    return false;
}

std::string quoted(std::string_view text) {
    constexpr size_t kShown = 40; // enough to recognise the value in a log line
    std::string out(text.substr(0, kShown));
    for (char& c : out) {
        // Control bytes would break up the log line. The cast matters where char is signed: bytes
        // from 0x80 up would be negative, and UTF-8 text would turn into '?'.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            c = '?';
        }
    }
    return "\"" + out + (text.size() > kShown ? "...\"" : "\"");
}

} // namespace

DesktopSettings::ParseResult DesktopSettings::parse(std::string_view text) {
    ParseResult result;
    if (text.size() > kMaxFileBytes) {
        result.errors.push_back("the file is larger than " + std::to_string(kMaxFileBytes) +
                                " bytes; read no further");
        text = text.substr(0, kMaxFileBytes);
    }
    size_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const size_t end = text.find('\n');
        // Without a final newline `end` is npos: substr then takes all that is left, and the empty
        // view below ends the loop.
        const std::string_view raw = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        // Measured before trimming, so blanks count: 256 bytes pass, 257 stop the reading.
        // Settings from earlier lines are kept.
        if (raw.size() > kMaxLineBytes) {
            result.errors.push_back(where + "longer than " + std::to_string(kMaxLineBytes) +
                                    " bytes; read no further");
            break;
        }
        const std::string_view line = trim(raw);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        // The first '=' splits the line, so "a=b=c" gives key "a" and value "b=c".
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            result.errors.push_back(where + "no '=' in " + quoted(line));
            continue;
        }
        const std::string_view key = trim(line.substr(0, eq));
        const std::string_view value = trim(line.substr(eq + 1));
        if (key == "fullscreen") {
            if (!parseSwitch(value, result.settings.fullscreen)) {
                result.errors.push_back(where + "fullscreen wants 0 or 1, not " + quoted(value));
            }
        } else if (key == "renderer") {
            // Assigned before the check: an unknown name leaves the choice unset even if an
            // earlier line had set it, while a bad fullscreen value keeps the earlier one.
            result.settings.renderer = parseRendererChoice(value);
            if (!result.settings.renderer) {
                result.errors.push_back(where + "renderer wants software, opengl or auto, not " +
                                        quoted(value));
            }
        }
    }
    return result;
}

// Comments and unknown keys from a loaded file are not carried over. An unset renderer writes no
// line, so it loads as unset again.
std::string DesktopSettings::toText() const {
    return std::string("# Tolvane's desktop window; the game's progress is in store.sqlite.\n") +
           "fullscreen=" + (fullscreen ? "1" : "0") + "\n" +
           (renderer ? std::string("renderer=") + rendererChoiceName(*renderer) + "\n" : "");
}

DesktopSettings DesktopSettings::load() {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->getWritableFilePath(kFileName);
    if (path.empty() || !files->isFileExist(path)) {
        return {};
    }
    // One byte past the cap is enough for parse to say the file is too large.
    const std::vector<uint8_t> data = files->getDataFromFile(path, kMaxFileBytes + 1);
    // The view borrows from `data`, which must stay alive through the parse; the result holds its
    // own strings.
    ParseResult result =
        parse(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    for (const std::string& error : result.errors) {
        log("DesktopSettings: %s %s", path.c_str(), error.c_str());
    }
    return result.settings;
}

bool DesktopSettings::save() const {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->getWritableFilePath(kFileName);
    if (path.empty() || !files->writeStringToFile(toText(), path)) {
        log("DesktopSettings: cannot write %s; the window choice is not remembered", path.c_str());
        return false;
    }
    return true;
}

} // namespace engine
