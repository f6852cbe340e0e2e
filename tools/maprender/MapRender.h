#pragma once

#include <string>

namespace maprender {

// Renders the map file to a PNG at one pixel per map pixel. Returns an empty string on
// success, else the reason (already naming the file).
std::string renderMapToPng(const std::string& mapPath, const std::string& pngPath);

} // namespace maprender
