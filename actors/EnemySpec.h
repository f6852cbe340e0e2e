#pragma once

#include "actors/AnimSpec.h"

#include <vector>

// What an enemy class's factory gives it: its kind and its animation table.
struct EnemySpec {
    int kind = 1;
    std::vector<AnimSpec> anims;
};
