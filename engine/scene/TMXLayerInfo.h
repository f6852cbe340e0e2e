#pragma once

#include "engine/scene/TMXProperties.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// One tile layer as read: raw GIDs (flip flags included), row-major from the top-left cell.
struct TMXLayerInfo {
    std::string name;
    int width = 0;
    int height = 0;
    float opacity = 1.0f; // already multiplied by the opacity of enclosing groups
    bool visible = true;  // false when it or an enclosing group is hidden
    float offsetX = 0.0f; // pixels, positive right
    float offsetY = 0.0f; // pixels, positive down, as in Tiled
    TMXProperties properties;
    std::vector<uint32_t> tiles;

    // Raw GID of the cell in column x, line y (0 = top line); 0 outside the layer.
    uint32_t rawGidAt(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return 0;
        }
        return tiles[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

} // namespace engine
