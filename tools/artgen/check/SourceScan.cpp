/*
 * Finds asset names in C++ sources and tests names against the printf patterns among them.
 * scanSources collects the .cpp and .h files, sorts them and gives each text to scanText, a small
 * lexer that skips comments and character literals and keeps string literals with an asset
 * extension. Integers that follow a pattern literal become its number range. matchesPattern does
 * not depend on the scan and works by backtracking over the name.
 */
#include "SourceScan.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace artgen {

namespace {

const char* const kExtensions[] = {".png", ".webp", ".mp3", ".plist", ".otf", ".ttf"};

// The comparison is case-sensitive and needs a character before the extension: "a.png" passes, a
// bare ".png" does not.
bool hasAssetExtension(const std::string& s) {
    for (const char* e : kExtensions) {
        std::string ext = e;
        if (s.size() > ext.size() && s.compare(s.size() - ext.size(), ext.size(), ext) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

bool NameUse::isPattern() const {
    return literal.find('%') != std::string::npos;
}

namespace {

// Reads "<spaces>,<spaces><integer>" at pos; moves pos past it.
bool readIntArg(const std::string& t, size_t& pos, int& value) {
    // Works on a copy, so a failed read leaves pos and value as they were.
    size_t p = pos;
    while (p < t.size() && std::isspace(static_cast<unsigned char>(t[p]))) {
        ++p;
    }
    if (p >= t.size() || t[p] != ',') {
        return false;
    }
    ++p;
    while (p < t.size() && std::isspace(static_cast<unsigned char>(t[p]))) {
        ++p;
    }
    size_t start = p;
    if (p < t.size() && t[p] == '-') {
        ++p;
    }
    size_t digits = p;
    while (p < t.size() && std::isdigit(static_cast<unsigned char>(t[p]))) {
        ++p;
    }
    // At most nine characters, sign included, so the value stays within 999999999 and stoi cannot
    // overflow a 32-bit int.
    if (p == digits || p - start > 9) {
        return false;
    }
    value = std::stoi(t.substr(start, p - start));
    pos = p;
    return true;
}

} // namespace

std::vector<NameUse> scanText(const std::string& text, const std::string& file) {
    std::vector<NameUse> out;
    int line = 1;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            // Stops on the newline, not past it, so the branch above still counts the line.
            while (i < text.size() && text[i] != '\n') {
                ++i;
            }
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            size_t end = text.find("*/", i + 2);
            end = end == std::string::npos ? text.size() : end + 2;
            line += int(std::count(text.begin() + long(i), text.begin() + long(end), '\n'));
            i = end;
        } else if (c == '\'') { // a character literal, possibly '"'
            // Four characters for an escape such as '\n', three otherwise. Without this branch the
            // quote in '"' would open a string.
            i += (i + 2 < text.size() && text[i + 1] == '\\') ? 4 : 3;
        } else if (c == '"') {
            size_t j = i + 1;
            std::string lit;
            while (j < text.size() && text[j] != '"' && text[j] != '\n') {
                if (text[j] == '\\' && j + 1 < text.size()) {
                    lit += text[j];
                    ++j;
                }
                lit += text[j];
                ++j;
            }
            // A literal cut off by a newline leaves i on that newline, so it is still counted.
            i = j < text.size() && text[j] == '"' ? j + 1 : j;
            if (!hasAssetExtension(lit) || lit.find('\\') != std::string::npos) {
                continue;
            }
            NameUse use;
            use.file = file;
            use.line = line;
            use.literal = lit;
            size_t p = i;
            int a = 0, b = 0;
            // For "x_%02d.png", 1, 15 the range is 1 to 15. Unless both numbers are read, the
            // default empty range stays.
            if (use.isPattern() && readIntArg(text, p, a) && readIntArg(text, p, b)) {
                use.first = a;
                use.last = b;
            }
            out.push_back(use);
        } else {
            ++i;
        }
    }
    return out;
}

std::vector<NameUse> scanSources(const std::vector<std::string>& folders) {
    std::vector<NameUse> out;
    std::vector<std::filesystem::path> files;
    for (const std::string& folder : folders) {
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec)) {
            continue;
        }
        for (auto& e : std::filesystem::recursive_directory_iterator(folder, ec)) {
            std::string ext = e.path().extension().string();
            if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) {
                files.push_back(e.path());
            }
        }
    }
    // Directory iteration has no fixed order; sorting keeps the results in the same order on each
    // run.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        std::ifstream in(path);
        std::stringstream buf;
        buf << in.rdbuf();
        for (NameUse& u : scanText(buf.str(), path.string())) {
            out.push_back(std::move(u));
        }
    }
    return out;
}

namespace {

// Matches pat from p against name from n and succeeds only when both are used up. Plain characters
// are compared one by one; a field tries its possible lengths, longest first, and recurses for the
// rest.
bool matchFrom(const std::string& pat, size_t p, const std::string& name, size_t n) {
    while (p < pat.size()) {
        if (pat[p] == '%' && p + 1 < pat.size()) {
            size_t q = p + 1;
            int width = 0;
            while (q < pat.size() && std::isdigit(static_cast<unsigned char>(pat[q]))) {
                width = width * 10 + (pat[q] - '0');
                ++q;
            }
            if (q < pat.size() && pat[q] == 'd') {
                size_t k = n;
                if (k < name.size() && name[k] == '-') {
                    ++k;
                }
                size_t digits = k;
                while (k < name.size() && std::isdigit(static_cast<unsigned char>(name[k]))) {
                    ++k;
                }
                // Any digit count from the width up; try each split point.
                for (size_t end = k; end > digits; --end) {
                    // The width is a minimum: %02d accepts "07" and "123" but not "7".
                    if (int(end - digits) >= std::max(width, 1) &&
                        matchFrom(pat, q + 1, name, end)) {
                        return true;
                    }
                }
                return false;
            }
            if (q < pat.size() && pat[q] == 's') {
                // %s takes at least one character. For "%s_1.png" against "a_1.png" it shrinks
                // from the whole name down to "a", where the rest fits.
                for (size_t end = name.size(); end > n; --end) {
                    if (matchFrom(pat, q + 1, name, end)) {
                        return true;
                    }
                }
                return false;
            }
        }
        if (n >= name.size() || name[n] != pat[p]) {
            return false;
        }
        ++p;
        ++n;
    }
    return n == name.size();
}

} // namespace

bool matchesPattern(const std::string& pattern, const std::string& name) {
    return matchFrom(pattern, 0, name, 0);
}

} // namespace artgen
