/*
 * Turns the text of a language file into a key-to-text map and judges whether the file is intact.
 * Parsing goes line by line and tolerates bad lines, while the damage check looks at the raw bytes
 * as well as the parse result. For a damaged file, the intact lines can be filtered out and parsed
 * again. Nothing is kept between calls.
 */
#include "services/LanguageFile.h"

#include <cstdint>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && isBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

std::string_view stripLeading(std::string_view s, char c) {
    while (!s.empty() && s.front() == c) {
        s.remove_prefix(1);
    }
    return s;
}

std::string_view stripTrailing(std::string_view s, char c) {
    while (!s.empty() && s.back() == c) {
        s.remove_suffix(1);
    }
    return s;
}

bool isComment(std::string_view line) {
    if (line.size() < 2) {
        return false;
    }
    if (line.find("/*") != std::string_view::npos) {
        return true;
    }
    // Web addresses carry "//" too; those lines are values, not comments.
    return line.find("//") != std::string_view::npos && line.find("://") == std::string_view::npos;
}

std::string unescapeNewlines(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // Only a backslash followed by "n" is replaced; other backslashes stay as they are,
        // including one at the very end, which the length check keeps from reading past the text.
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

// Strict UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing past
// U+10FFFF.
bool isUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t extra = 0;
        uint32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The lead byte tells how many continuation bytes follow and supplies the top bits. For E2
        // 82 AC, extra is 2 and code goes from 0x02 to 0x82 to 0x20AC.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= s.size()) {
            return false;
        }
        for (size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        // Indexed by the number of continuation bytes: the lowest code point that needs that
        // length. E0 80 80 decodes to 0, below 0x800, and is refused as overlong.
        const uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        if (code < smallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

} // namespace

// The first reason found is returned, so encoding problems are reported ahead of a missing line
// feed.
std::string LanguageFile::damage(std::string_view text, const Result& parsed) {
    if (!isUtf8(text)) {
        return "it is not UTF-8 text";
    }
    if (text.empty() || text.back() != '\n') {
        return "it does not end with a line feed (cut short?)";
    }
    if (parsed.entries.empty()) {
        return "it holds no key = value line";
    }
    return {};
}

std::string LanguageFile::soundLines(std::string_view text) {
    std::string out;
    size_t start = 0;
    // Text after the last line feed is dropped, as it may be half a line. Checking each line by
    // itself means a bad byte costs only its own line.
    for (size_t end = text.find('\n'); end != std::string_view::npos;
         start = end + 1, end = text.find('\n', start)) {
        const std::string_view line = text.substr(start, end + 1 - start);
        if (isUtf8(line)) {
            out.append(line);
        }
    }
    return out;
}

bool LanguageFile::parseLine(std::string_view line, std::string& key, std::string& value) {
    if (isComment(line)) {
        return false;
    }
    const size_t eq = line.find('=');
    if (line.empty() || eq == std::string_view::npos) {
        return false;
    }
    // The file is written `key = value`: the character before "=" is the blank and is dropped.
    // A line that starts with "=" has no key characters at all.
    std::string_view keyPart = line.substr(0, eq == 0 ? 0 : eq - 1);
    std::string_view valuePart = line.substr(eq + 1);

    keyPart = trimBlanks(keyPart);
    valuePart = trimBlanks(valuePart);

    // Quotes go after the blanks around them. For the value part ` "Hi";` the steps give `"Hi";`,
    // `Hi";`, `Hi"` and `Hi`; the semicolon must go before the closing quote, which it would
    // otherwise hide.
    keyPart = stripTrailing(stripLeading(keyPart, '"'), '"');
    valuePart = stripLeading(valuePart, '"');
    valuePart = stripTrailing(valuePart, ';');
    valuePart = stripTrailing(valuePart, '"');

    key.assign(keyPart);
    value = unescapeNewlines(valuePart);
    return true;
}

LanguageFile::Result LanguageFile::parse(std::string_view text) {
    Result result;
    if (text.empty()) {
        result.error = "empty language file";
        return result;
    }
    // Every language file ends with a line feed, which is never read.
    text.remove_suffix(1);

    size_t start = 0;
    // Equality is allowed so that an empty last line is still counted; the break below ends the
    // loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        ++result.linesRead;

        std::string key;
        std::string value;
        // emplace keeps the existing entry, so the first of two equal keys wins and the later line
        // counts as skipped.
        if (!parseLine(line, key, value) || !result.entries.emplace(key, value).second) {
            ++result.linesSkipped;
        }
        if (end == text.size()) {
            break;
        }
        start = end + 1;
    }
    if (result.entries.empty()) {
        result.error = "no key = value line in language file";
    }
    return result;
}
