#pragma once

#include "engine/core/RefPtr.h"
#include "engine/media/Texture2D.h"
#include "engine/scene/TMXTilesetInfo.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Where to find the pixels of one tile.
struct TMXTileSource {
    Texture2D* texture = nullptr;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0; // normalised, top-left origin
    float width = 0;                      // image size of the tile, in pixels
    float height = 0;
    float offsetX = 0; // the tile set's offset, pixels, y down as in Tiled
    float offsetY = 0;
    // The texture already holds the tile flipped as its flags say (and turned for the
    // diagonal flag, so width and height are those of the picture before turning).
    bool preFlipped = false;
};

// The textures of a map's tile sets and the tile lookup by GID, shared by its layers.
class TMXTileAtlas {
public:
    // Loads every tile set image through the texture cache; a missing image logs a line and
    // its tiles draw nothing.
    TMXTileAtlas(const std::vector<TMXTilesetInfo>& tilesets, const std::string& mapFile);

    // False for an empty cell or a GID no tile set can show. `rawGid` may carry flip flags:
    // a flipped tile comes as its own small pre-flipped texture.
    bool find(uint32_t rawGid, TMXTileSource& out) const;
    // The largest distance a tile may reach beyond its cell, in pixels (for culling).
    float getMaxOverhang(int mapTileWidth, int mapTileHeight) const;
    // Tile sets whose image could not be loaded.
    int getMissingImageCount() const { return _missingImages; }

private:
    struct Set {
        TMXTilesetInfo info;
        RefPtr<Texture2D> sheet;
        std::unordered_map<uint32_t, RefPtr<Texture2D>> images; // image collections
    };
    Texture2D* load(const std::string& path, const std::string& mapFile);
    const Set* setFor(uint32_t gid) const;
    bool findUnflipped(uint32_t gid, TMXTileSource& out) const;
    bool makeFlipped(const TMXTileSource& plain, uint32_t rawGid, TMXTileSource& out) const;

    std::vector<Set> _sets;                                     // by firstGid
    mutable std::unordered_map<uint32_t, TMXTileSource> _cache; // by raw GID
    mutable std::vector<RefPtr<Texture2D>> _flipped;
    int _missingImages = 0;
};

} // namespace engine
