#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

// An independent reading of the language-file rules, written from the format and nothing else,
// so the shipped files can be checked line by line: every line must be either a comment, blank,
// or a pair that actually lands in the table.
namespace lang_rules {

enum class LineKind { Blank, Comment, NoEquals, Pair, Repeated };

struct Line {
    LineKind kind = LineKind::Blank;
    std::string text;
    std::string key;
    std::string value;
};

struct Reading {
    std::vector<Line> lines;
    std::map<std::string, std::string> table;
};

Reading read(std::string_view file);

} // namespace lang_rules
