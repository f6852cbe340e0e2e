#pragma once

#include "levelformat/LevelRecord.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

// Which record types and enemy classes the levels of a folder use, and which none uses: every
// piece of the game should appear in some level.
struct LevelUse {
    std::string level; // the source's file name
    std::set<int> types;
};

struct LevelCoverage {
    std::vector<LevelUse> levels;
    std::vector<std::string> errors; // sources that do not compile
    std::vector<int> unusedTypes;
    std::vector<std::string_view> unusedEnemies;

    bool complete() const { return errors.empty() && unusedTypes.empty() && unusedEnemies.empty(); }

    // Every levelNN.tmx of the folder, in name order.
    static LevelCoverage ofFolder(const std::string& folder);
    static LevelCoverage of(std::vector<LevelUse> levels);
    // The report levelc --coverage prints.
    std::string report() const;
};

// The enemy class a record type places, or empty for a type that places none.
std::string_view enemyClassOf(int type);
