#pragma once

#include "FrameSet.h"

#include <string>

namespace artgen {

// The desktop icon: the hero standing on a rounded patch of sky, square, for the menu entry
// that `make install` writes.
bool writeAppIcon(const FrameSet& frames, const std::string& path);

} // namespace artgen
