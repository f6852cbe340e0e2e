#pragma once

#include "engine/scene/TMXLayerInfo.h"
#include "engine/scene/TMXObjectGroup.h"
#include "engine/scene/TMXProperties.h"
#include "engine/scene/TMXTilesetInfo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Everything read from one .tmx file (and the .tsx files it names). Plain data: drawing is
// TMXTiledMap's job, so tools can use this without a renderer.
struct TMXMapInfo {
    enum class RenderOrder { RightDown, RightUp, LeftDown, LeftUp };

    std::string filename; // the map file as given to the parser
    int width = 0;        // in tiles
    int height = 0;
    int tileWidth = 0; // in pixels
    int tileHeight = 0;
    RenderOrder renderOrder = RenderOrder::RightDown;
    bool hasBackgroundColor = false;
    uint8_t backgroundColor[4] = {0, 0, 0, 0}; // r, g, b, a
    TMXProperties properties;
    std::vector<TMXTilesetInfo> tilesets; // sorted by firstGid
    std::vector<TMXLayerInfo> layers;     // in file order, bottom first
    std::vector<TMXObjectGroup> objectGroups;

    // The tile set that owns `gid` (flags stripped), or null.
    const TMXTilesetInfo* tilesetForGid(uint32_t gid) const;
    const TMXLayerInfo* layerNamed(const std::string& name) const;
    const TMXObjectGroup* objectGroupNamed(const std::string& name) const;
};

} // namespace engine
