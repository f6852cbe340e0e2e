#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/TMXLayerInfo.h"
#include "engine/scene/TMXMapInfo.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class TMXTileAtlas;
struct TMXTileSource;

// One tile layer of a map, drawn as Tiled draws it: each tile's picture stands on the bottom
// edge of its cell, flipped as its flags say, in the map's render order. Only the cells that
// can reach the visible rectangle are drawn.
class TMXLayer : public Node {
public:
    static TMXLayer* create(const TMXLayerInfo& info, const TMXMapInfo& map,
                            std::shared_ptr<const TMXTileAtlas> atlas);

    const std::string& getLayerName() const { return _info.name; }
    // In tiles, and the map's tile size in pixels.
    Size getLayerSize() const;
    Size getMapTileSize() const;
    const TMXProperties& getProperties() const { return _info.properties; }
    const TMXLayerInfo& getLayerInfo() const { return _info; }

    // The GID at a tile coordinate (column, line from the top), flags stripped; 0 outside.
    uint32_t getTileGIDAt(const Vec2& tileCoordinate) const;
    // The stored value with its flip flags.
    uint32_t getRawTileGIDAt(const Vec2& tileCoordinate) const;
    // Changes one cell (raw GID, flags allowed); ignored outside the layer.
    void setTileGID(uint32_t rawGid, const Vec2& tileCoordinate);
    // The cell's bottom-left corner in the layer's space.
    Vec2 getPositionAt(const Vec2& tileCoordinate) const;

    // Tiles emitted by the last draw (culling is visible through it).
    int getTilesDrawnLastFrame() const { return _tilesDrawn; }

    void draw(Renderer& renderer, const AffineTransform& toWorld, const DrawState& state) override;
    std::string getDescription() const override;

protected:
    TMXLayer() = default;

private:
    void emitTile(int x, int y, uint32_t raw, const TMXTileSource& source,
                  const AffineTransform& toWorld, const Color4B& color);
    void flush(Renderer& renderer);

    TMXLayerInfo _info;
    int _tileWidth = 0;
    int _tileHeight = 0;
    TMXMapInfo::RenderOrder _renderOrder = TMXMapInfo::RenderOrder::RightDown;
    std::shared_ptr<const TMXTileAtlas> _atlas;
    float _overhang = 0.0f;

    // Per-draw scratch: one run of tiles sharing a texture.
    Texture2D* _runTexture = nullptr;
    std::vector<RenderVertex> _vertices;
    std::vector<int> _indices;
    int _tilesDrawn = 0;
};

} // namespace engine
