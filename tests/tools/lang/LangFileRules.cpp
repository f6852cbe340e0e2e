/*
 * Turns the bytes of a language file into a list of classified lines and a table from key to text.
 * The text is cut at line feeds, each piece gets its kind, and pairs are stripped of blanks,
 * quotes and semicolons before they enter the table. Lines that add nothing to the table are
 * recorded too, so a caller can see what was lost.
 */
#include "tests/tools/lang/LangFileRules.h"

namespace lang_rules {

namespace {

bool contains(std::string_view s, std::string_view what) {
    return s.find(what) != std::string_view::npos;
}

std::string trimmed(std::string_view s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) {
        ++b;
    }
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) {
        --e;
    }
    return std::string(s.substr(b, e - b));
}

void dropLeading(std::string& s, char c) {
    std::size_t n = 0;
    while (n < s.size() && s[n] == c) {
        ++n;
    }
    s.erase(0, n);
}

void dropTrailing(std::string& s, char c) {
    while (!s.empty() && s.back() == c) {
        s.pop_back();
    }
}

} // namespace

Reading read(std::string_view file) {
    Reading r;
    if (file.empty()) {
        return r;
    }
    // For a file that ends in a line feed, this also avoids an extra blank line at the end.
    file.remove_suffix(1); // the final byte is never read
    std::size_t start = 0;
    while (true) {
        const std::size_t end = file.find('\n', start);
        const std::string_view text = file.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        Line line;
        line.text = std::string(text);
        if (text.size() >= 2 &&
            (contains(text, "/*") || (contains(text, "//") && !contains(text, "://")))) {
            line.kind = LineKind::Comment;
        } else if (text.empty()) {
            line.kind = LineKind::Blank;
        } else if (!contains(text, "=")) {
            line.kind = LineKind::NoEquals;
        } else {
            const std::size_t p = text.find('=');
            // The character before the equals sign is left out, normally a space or the closing
            // quote.
            line.key = trimmed(text.substr(0, p == 0 ? 0 : p - 1));
            line.value = trimmed(text.substr(p + 1));
            dropLeading(line.key, '"');
            dropTrailing(line.key, '"');
            dropLeading(line.value, '"');
            // The semicolon follows the closing quote, so it has to go first.
            dropTrailing(line.value, ';');
            dropTrailing(line.value, '"');
            std::string unescaped;
            for (std::size_t i = 0; i < line.value.size(); ++i) {
                if (line.value[i] == '\\' && i + 1 < line.value.size() &&
                    line.value[i + 1] == 'n') {
                    unescaped += '\n';
                    ++i;
                } else {
                    unescaped += line.value[i];
                }
            }
            line.value = unescaped;
            // emplace keeps the first value of a repeated key.
            line.kind =
                r.table.emplace(line.key, line.value).second ? LineKind::Pair : LineKind::Repeated;
        }
        r.lines.push_back(std::move(line));
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return r;
}

} // namespace lang_rules
