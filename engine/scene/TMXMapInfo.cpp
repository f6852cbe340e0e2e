/*
 * Looks up parts of a parsed map by linear scan; the pointers returned lead into its vectors and
 * die when those change.
 */
#include "engine/scene/TMXMapInfo.h"

namespace engine {

const TMXTilesetInfo* TMXMapInfo::tilesetForGid(uint32_t gid) const {
    if (gid == 0) {
        return nullptr;
    }
    const TMXTilesetInfo* found = nullptr;
    for (const TMXTilesetInfo& tileset : tilesets) {
        if (tileset.firstGid <= gid) {
            found = &tileset;
        } else {
            // Relies on ascending firstGid: with sets at 1 and 101, gid 100 stops here with the
            // first set.
            break;
        }
    }
    return found;
}

const TMXLayerInfo* TMXMapInfo::layerNamed(const std::string& name) const {
    for (const TMXLayerInfo& layer : layers) {
        if (layer.name == name) {
            return &layer;
        }
    }
    return nullptr;
}

const TMXObjectGroup* TMXMapInfo::objectGroupNamed(const std::string& name) const {
    for (const TMXObjectGroup& group : objectGroups) {
        if (group.name == name) {
            return &group;
        }
    }
    return nullptr;
}

} // namespace engine
