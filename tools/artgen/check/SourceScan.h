#pragma once

#include <string>
#include <vector>

namespace artgen {

// An asset name written in the game's code: a plain name, or a printf pattern, with the
// range of numbers when the call that uses it spells them out ("x_%02d.png", 1, 15).
struct NameUse {
    std::string file;
    int line = 0;
    std::string literal;
    int first = 0;
    int last = -1; // last < first: no range known
    bool isPattern() const;
};

// Every quoted literal ending in an asset extension in the C++ sources under the folders.
std::vector<NameUse> scanSources(const std::vector<std::string>& folders);
// The literals of one source text.
std::vector<NameUse> scanText(const std::string& text, const std::string& file);

// Whether a name fits a printf pattern (%d, %0Nd and %s fields).
bool matchesPattern(const std::string& pattern, const std::string& name);

} // namespace artgen
