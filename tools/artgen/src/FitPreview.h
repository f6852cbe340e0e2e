#pragma once

#include "FrameSet.h"

#include <string>
#include <vector>

namespace artgen {

// preview/fit.png: the first frame of every subject with a body, its collision shape from
// the level's body formulas drawn over it in red and the ground it stands on in green, so
// that a look shows whether the picture and the body agree.
bool writeFitPreview(const FrameSet& frames, const std::string& path);

// preview/level.png: a strip of level drawn from the tile set with actors where the records
// put them, to see the figures stand on the grass.
bool writeLevelMock(const FrameSet& frames, const std::string& tilesPng, const std::string& path);

// The named frames at full size in a grid, for a close look at one family.
bool writeMontage(const FrameSet& frames, const std::vector<std::string>& names, int cols,
                  const std::string& path);

} // namespace artgen
