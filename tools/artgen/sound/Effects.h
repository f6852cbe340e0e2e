#pragma once

#include "tools/artgen/sound/SampleBuffer.h"

#include <string>
#include <vector>

namespace soundgen {

struct EffectRecipe {
    std::string name;
    SampleBuffer (*build)();
    float peak; // loudest sample: interface clicks sit below the game's own sounds
};

// Every sound effect the game plays, with how it is built.
const std::vector<EffectRecipe>& effectRecipes();

// Builds one effect: the recipe's sound, faded in, trimmed of its silent tail, ending on zero,
// at the recipe's level.
SampleBuffer renderEffect(const EffectRecipe& recipe);

} // namespace soundgen
