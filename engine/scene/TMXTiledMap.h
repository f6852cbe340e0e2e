#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/TMXMapInfo.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class TMXLayer;

// An orthogonal Tiled map: one TMXLayer child per tile layer, in file order (hidden layers
// stay as invisible children). Its content size is the map in pixels; its origin is the
// map's bottom-left corner. Object groups are kept for tools, not drawn.
class TMXTiledMap : public Node {
public:
    // The largest map or tile set file read: room for the largest grid the reader takes
    // written as CSV; the game's own maps are a few kilobytes.
    static constexpr int64_t kMaxFileBytes = 64LL * 1024 * 1024;

    // Null, with a log line naming the file and the reason, when the map cannot be read.
    static TMXTiledMap* create(const std::string& tmxFile);
    // The pictures a map's tile sets name, as create would ask the texture cache for them;
    // empty (and quiet: create reports it) when the map cannot be read.
    static std::vector<std::string> imagesOf(const std::string& tmxFile);
    static TMXTiledMap* createWithMapInfo(const TMXMapInfo& mapInfo);

    // Map size in tiles, tile size in pixels.
    const Size& getMapSize() const { return _mapSize; }
    const Size& getTileSize() const { return _tileSize; }
    TMXLayer* getLayer(const std::string& layerName) const;
    const std::vector<TMXLayer*>& getLayers() const { return _layers; }
    const TMXObjectGroup* getObjectGroup(const std::string& groupName) const;
    const std::vector<TMXObjectGroup>& getObjectGroups() const { return _info.objectGroups; }
    const TMXProperties& getProperties() const { return _info.properties; }
    const TMXMapInfo& getMapInfo() const { return _info; }
    // Tile sets whose image could not be loaded (their tiles are not drawn).
    int getMissingImageCount() const { return _missingImages; }

    std::string getDescription() const override;

protected:
    TMXTiledMap() = default;
    bool initWithMapInfo(const TMXMapInfo& mapInfo);

private:
    TMXMapInfo _info;
    Size _mapSize;
    Size _tileSize;
    std::vector<TMXLayer*> _layers; // children; the tree owns them
    int _missingImages = 0;
};

} // namespace engine
