#pragma once

#include <string>
#include <vector>

namespace artgen {

// What kind of file a name stands for, and so who makes it.
enum class AssetKind { Frame, Image, Sound, Music, Font, Text };

// One name the game uses: a plain name, or a printf pattern with one number field
// expanded over first..last.
struct AssetName {
    AssetKind kind;
    std::string pattern;
    int first = 0;
    int last = -1; // last < first: the pattern is a plain name
};

// The hero's looks; each has a complete set of frames named after it ("tolvane_sport_walk_01").
inline constexpr const char* kHeroLooks[] = {"tolvane", "tolvane_sport", "tolvane_trendy",
                                             "tolvane_viking", "tolvane_star"};

// Every asset name the game's screens, levels and actors ask for.
const std::vector<AssetName>& gameAssetNames();

// The pattern expanded into every name it stands for.
std::vector<std::string> expandName(const AssetName& name);

// All expanded names of one kind, in table order, without repeats.
std::vector<std::string> namesOfKind(AssetKind kind);

// printf-style formatting of one number into a pattern with a single %d/%02d/%03d field
// (a pattern without a field is returned unchanged).
std::string formatNumbered(const std::string& pattern, int number);

} // namespace artgen
