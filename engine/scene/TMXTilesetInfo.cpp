/*
 * Works out which rectangle of which image a local tile id stands for. A set with a sheet image is
 * a grid measured from the real image size, and a set without one looks the id up among its tiles'
 * own pictures.
 */
#include "engine/scene/TMXTilesetInfo.h"

namespace engine {

int TMXTilesetInfo::columnsForImageWidth(int width) const {
    const int step = tileWidth + spacing;
    // Without a usable width or step, the column count from the file is the answer.
    if (step <= 0 || width <= 0) {
        return columns;
    }
    // The last column has no spacing after it, so one is added back: width 100, margin 1, spacing
    // 1 and 32-pixel tiles give (100 - 2 + 1) / 33 = 3.
    const int fit = (width - 2 * margin + spacing) / step;
    return fit > 0 ? fit : 0;
}

bool TMXTilesetInfo::tileRect(uint32_t id, int sheetWidth, int sheetHeight,
                              TMXTileImageRect& out) const {
    if (imagePath.empty()) {
        // Image collection: every tile brings its own picture.
        auto it = tiles.find(id);
        if (it == tiles.end() || it->second.imagePath.empty()) {
            return false;
        }
        out.imagePath = it->second.imagePath;
        out.x = 0;
        out.y = 0;
        out.width = it->second.imageWidth > 0 ? it->second.imageWidth : sheetWidth;
        out.height = it->second.imageHeight > 0 ? it->second.imageHeight : sheetHeight;
        return out.width > 0 && out.height > 0;
    }
    const int cols = columnsForImageWidth(sheetWidth);
    if (cols <= 0 || tileWidth <= 0 || tileHeight <= 0) {
        return false;
    }
    const int rowStep = tileHeight + spacing;
    const int rows = sheetHeight > 0 ? (sheetHeight - 2 * margin + spacing) / rowStep : 0;
    const uint64_t available = static_cast<uint64_t>(cols) * static_cast<uint64_t>(rows);
    if (id >= available || (tileCount > 0 && id >= static_cast<uint32_t>(tileCount))) {
        return false;
    }
    // On that sheet of 3 columns, id 7 is column 1, row 2, so x = 1 + 33 = 34 and y = 1 + 66 = 67.
    const int col = static_cast<int>(id % static_cast<uint32_t>(cols));
    const int row = static_cast<int>(id / static_cast<uint32_t>(cols));
    out.imagePath = imagePath;
    out.x = margin + col * (tileWidth + spacing);
    out.y = margin + row * rowStep;
    out.width = tileWidth;
    out.height = tileHeight;
    return true;
}

} // namespace engine
