#pragma once

#include "actors/AnimRow.h"

#include <vector>

// What an enemy class's factory gives it: its kind and its animation table.
struct EnemyTable {
    int kind = 1;
    std::vector<AnimRow> anims;
};
