#pragma once

#include <functional>
#include <string>

struct SDL_Surface;

namespace maprender {

// Renders the map file to a PNG at one pixel per map pixel. Returns an empty string on
// success, else the reason (already naming the file). An overlay draws on the finished picture
// before it is saved (map pixel (x, y) is surface pixel (x, height - y)).
using MapOverlay = std::function<void(SDL_Surface& picture)>;
std::string renderMapToPng(const std::string& mapPath, const std::string& pngPath,
                           const MapOverlay& overlay = {});

} // namespace maprender
