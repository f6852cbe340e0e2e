#pragma once

#include "tools/artgen/sound/SongScore.h"

#include <vector>

namespace soundgen {

// The eight music loops of the game, each written for its place: the menus, the ordinary
// levels, the three boss levels, the results won and lost.
const std::vector<SongScore>& songScores();

} // namespace soundgen
