#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

// Reads one language file ("Localized_xx"): lines of `"key" = "value";`. Malformed lines and
// comments are skipped; the rest still loads.
class LanguageFile {
public:
    struct Result {
        std::map<std::string, std::string> entries;
        size_t linesRead = 0;
        size_t linesSkipped = 0; // comments, lines without "=" and repeated keys
        std::string error;       // empty unless nothing could be read at all
    };

    static Result parse(std::string_view text);

    // Why the file looks damaged (not UTF-8 text, cut short before its last line feed, no
    // usable line), or empty for a sound file. A shipped file is never damaged.
    static std::string damage(std::string_view text, const Result& parsed);
    // The complete lines of valid UTF-8 text in a damaged file, each with its line feed: what
    // can still be trusted of it.
    static std::string soundLines(std::string_view text);

    // One line's key and value, or false when the line carries no pair.
    static bool parseLine(std::string_view line, std::string& key, std::string& value);
};
