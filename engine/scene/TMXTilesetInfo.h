#pragma once

#include "engine/scene/TMXProperties.h"

#include <cstdint>
#include <map>
#include <string>

namespace engine {

// Where one tile's pixels lie in its image, in image pixels (y down, as stored).
struct TMXTileImageRect {
    std::string imagePath;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A tile of a tile set that has something of its own: properties, or (in an image
// collection) its own picture.
struct TMXTileInfo {
    TMXProperties properties;
    std::string imageSource; // as written in the file
    std::string imagePath;   // resolved for loading
    int imageWidth = 0;
    int imageHeight = 0;
};

struct TMXTilesetInfo {
    std::string name;
    uint32_t firstGid = 1;
    std::string source; // the external .tsx as written, empty when embedded
    int tileWidth = 0;
    int tileHeight = 0;
    int spacing = 0;
    int margin = 0;
    int tileCount = 0; // 0 when the file does not say
    int columns = 0;   // 0 when the file does not say
    int tileOffsetX = 0;
    int tileOffsetY = 0;     // positive moves tiles down, as in Tiled
    std::string imageSource; // as written
    std::string imagePath;   // resolved for loading; empty for an image collection
    int imageWidth = 0;      // 0 when the file does not say
    int imageHeight = 0;
    TMXProperties properties;
    std::map<uint32_t, TMXTileInfo> tiles; // by local tile id

    // Columns of the sheet for an image of the given width (the real image wins over the
    // attribute, as Tiled does).
    int columnsForImageWidth(int width) const;

    // The source rectangle of local tile `id`, given the real size of the sheet image.
    // False when the id lies outside the sheet or the set has no such tile.
    bool tileRect(uint32_t id, int sheetWidth, int sheetHeight, TMXTileImageRect& out) const;
};

} // namespace engine
