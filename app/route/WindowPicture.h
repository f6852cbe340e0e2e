#pragma once

#include "app/route/JumpWindows.h"

#include <string>

namespace route {

// Draws the level's map with the winning route and each measured jump's take-off range on it,
// coloured by its window against the level's goal. Returns an empty string, else the reason.
std::string drawWindowPicture(int level, const WindowReport& report, const std::string& pngPath);

} // namespace route
