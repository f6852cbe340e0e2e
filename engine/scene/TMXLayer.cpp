/*
 * Draws one tile layer by visiting the cells that can reach the visible rectangle and batching
 * their pictures as textured triangles. create() copies the layer's data in once; setTileGID()
 * edits that copy and draw() reads it afresh, so an edit shows at the next draw. Within draw(),
 * emitTile() appends quads to shared vertex and index buffers, and flush() hands them to the
 * renderer whenever the texture changes and once at the end, which keeps the tile order intact
 * across textures.
 */
#include "engine/scene/TMXLayer.h"

#include "engine/scene/TMXTileAtlas.h"
#include "engine/scene/TMXTileFlags.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Returns null when the tile count differs from width times height. Cell access checks only the
// column and line against those two numbers, so this match is what keeps every later index inside
// the vector.
TMXLayer* TMXLayer::create(const TMXLayerInfo& info, const TMXMapInfo& map,
                           std::shared_ptr<const TMXTileAtlas> atlas) {
    auto* layer = new TMXLayer();
    if (!layer->init() || !atlas || info.width <= 0 || info.height <= 0 ||
        info.tiles.size() != static_cast<size_t>(info.width) * static_cast<size_t>(info.height)) {
        delete layer;
        return nullptr;
    }
    layer->_info = info;
    layer->_tileWidth = map.tileWidth;
    layer->_tileHeight = map.tileHeight;
    layer->_renderOrder = map.renderOrder;
    // Asked before the atlas pointer is moved away on the next line.
    layer->_overhang = atlas->getMaxOverhang(map.tileWidth, map.tileHeight);
    layer->_atlas = std::move(atlas);
    layer->setContentSize(Size(static_cast<float>(info.width * map.tileWidth),
                               static_cast<float>(info.height * map.tileHeight)));
    layer->setVisible(info.visible);
    // Clamped before scaling so that the result fits a byte; 0.5 gives 127.5, which rounds to 128.
    layer->setOpacity(
        static_cast<uint8_t>(std::lround(std::clamp(info.opacity, 0.0f, 1.0f) * 255.0f)));
    // Tiled's offsets grow downwards.
    layer->setPosition(Vec2(info.offsetX, -info.offsetY));
    layer->autorelease();
    return layer;
}

Size TMXLayer::getLayerSize() const {
    return Size(static_cast<float>(_info.width), static_cast<float>(_info.height));
}

Size TMXLayer::getMapTileSize() const {
    return Size(static_cast<float>(_tileWidth), static_cast<float>(_tileHeight));
}

uint32_t TMXLayer::getRawTileGIDAt(const Vec2& tileCoordinate) const {
    // Floored because a plain cast would pull -0.5 up to column 0; as -1 it counts as outside and
    // gives 0.
    return _info.rawGidAt(static_cast<int>(std::floor(tileCoordinate.x)),
                          static_cast<int>(std::floor(tileCoordinate.y)));
}

uint32_t TMXLayer::getTileGIDAt(const Vec2& tileCoordinate) const {
    return TMXTileFlags::gid(getRawTileGIDAt(tileCoordinate));
}

void TMXLayer::setTileGID(uint32_t rawGid, const Vec2& tileCoordinate) {
    const int x = static_cast<int>(std::floor(tileCoordinate.x));
    const int y = static_cast<int>(std::floor(tileCoordinate.y));
    if (x < 0 || y < 0 || x >= _info.width || y >= _info.height) {
        return;
    }
    _info
        .tiles[static_cast<size_t>(y) * static_cast<size_t>(_info.width) + static_cast<size_t>(x)] =
        rawGid;
}

Vec2 TMXLayer::getPositionAt(const Vec2& tileCoordinate) const {
    return Vec2(std::floor(tileCoordinate.x) * static_cast<float>(_tileWidth),
                (static_cast<float>(_info.height) - 1.0f - std::floor(tileCoordinate.y)) *
                    static_cast<float>(_tileHeight));
}

void TMXLayer::flush(Renderer& renderer) {
    if (!_indices.empty()) {
        renderer.drawTexturedTriangles(_runTexture, _vertices.data(),
                                       static_cast<int>(_vertices.size()), _indices.data(),
                                       static_cast<int>(_indices.size()));
    }
    // Both go together, since the indices count from the start of _vertices.
    _vertices.clear();
    _indices.clear();
}

void TMXLayer::emitTile(int x, int y, uint32_t raw, const TMXTileSource& source,
                        const AffineTransform& toWorld, const Color4B& color) {
    // Placement as Tiled does it, in its y-down layer space: the picture stands on the
    // cell's bottom edge from the cell's left edge. A turned (diagonally flipped) picture
    // swaps its sides and stands the same way. Flipped pixels come ready-made in the
    // source texture.
    const float w = source.width;
    const float h = source.height;
    // A turned 16 x 48 picture fills a box 48 wide and 16 high. Without ready-flipped pixels the
    // box keeps the picture's own sides.
    const bool turn = source.preFlipped && TMXTileFlags::diagonal(raw);
    const float boxW = turn ? h : w;
    const float boxH = turn ? w : h;
    const float left = static_cast<float>(x * _tileWidth) + source.offsetX;
    const float right = left + boxW;
    const float bottom = static_cast<float>((y + 1) * _tileHeight) + source.offsetY;
    const float layerHeight = static_cast<float>(_info.height * _tileHeight);
    // Local y grows upwards.
    const float low = layerHeight - bottom;
    const float high = low + boxH;
    const Vec2 corners[4] = {{left, high}, {right, high}, {right, low}, {left, low}};
    // Matched to the corners by index: v0 goes to the two high corners and v1 to the two low ones,
    // so reordering the corners means reordering these too.
    const float us[4] = {source.u0, source.u1, source.u1, source.u0};
    const float vs[4] = {source.v0, source.v0, source.v1, source.v1};
    // Taken before the four vertices go in; the third tile of a run starts at 8.
    const int base = static_cast<int>(_vertices.size());
    for (int i = 0; i < 4; ++i) {
        const Vec2 world = toWorld.apply(corners[i]);
        RenderVertex vertex;
        vertex.x = world.x;
        vertex.y = world.y;
        vertex.color = color;
        vertex.u = us[i];
        vertex.v = vs[i];
        _vertices.push_back(vertex);
    }
    _indices.insert(_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    ++_tilesDrawn;
}

void TMXLayer::draw(Renderer& renderer, const AffineTransform& toWorld, const DrawState& state) {
    _tilesDrawn = 0;
    // The counter is already reset here, so a skipped draw reports zero tiles. Tile sizes must be
    // positive for the divisions below.
    if (state.opacity == 0 || _tileWidth <= 0 || _tileHeight <= 0) {
        return;
    }
    // The visible part of the world, seen from the layer, widened by how far a tile's
    // picture may reach out of its cell.
    if (!toWorld.isInvertible()) {
        return; // squashed to nothing
    }
    const Rect visible = toWorld.invert().apply(renderer.getCullRect());
    // The negated comparison also catches a NaN size, which a plain <= 0 would let through.
    if (!(visible.size.width > 0 && visible.size.height > 0) || !std::isfinite(visible.getMinX()) ||
        !std::isfinite(visible.getMaxX()) || !std::isfinite(visible.getMinY()) ||
        !std::isfinite(visible.getMaxY())) {
        return; // nothing visible, or a transform squashed to nothing
    }
    const float tw = static_cast<float>(_tileWidth);
    const float th = static_cast<float>(_tileHeight);
    const float layerHeight = static_cast<float>(_info.height) * th;
    const float reach = _overhang + 1.0f;
    // Clamped as a float, because casting one outside the range of int is undefined.
    const auto clampColumn = [this](float c) {
        return static_cast<int>(std::clamp(c, 0.0f, static_cast<float>(_info.width - 1)));
    };
    const auto clampLine = [this](float l) {
        return static_cast<int>(std::clamp(l, 0.0f, static_cast<float>(_info.height - 1)));
    };
    // Has to precede the clamping, which would turn a range wholly beside the layer into its edge
    // column or line.
    if (visible.getMaxX() + reach < 0 ||
        visible.getMinX() - reach > static_cast<float>(_info.width) * tw ||
        visible.getMaxY() + reach < 0 || visible.getMinY() - reach > layerHeight) {
        return;
    }
    const int x0 = clampColumn(std::floor((visible.getMinX() - reach) / tw));
    const int x1 = clampColumn(std::floor((visible.getMaxX() + reach) / tw));
    // Lines count from the top; local y grows upwards.
    const int y0 = clampLine(std::floor((layerHeight - visible.getMaxY() - reach) / th));
    // The highest visible y gives the first line, the lowest the last. For a 320-pixel layer,
    // 32-pixel tiles, a reach of 1 and y from 100 to 200, the lines run from floor(119 / 32) = 3
    // to floor(221 / 32) = 6.
    const int y1 = clampLine(std::floor((layerHeight - visible.getMinY() + reach) / th));

    const Color4B color(state.color, state.opacity);
    // The order matters where pictures reach out of their cells and overlap.
    const bool rightward = _renderOrder == TMXMapInfo::RenderOrder::RightDown ||
                           _renderOrder == TMXMapInfo::RenderOrder::RightUp;
    const bool downward = _renderOrder == TMXMapInfo::RenderOrder::RightDown ||
                          _renderOrder == TMXMapInfo::RenderOrder::LeftDown;
    _runTexture = nullptr;
    for (int line = 0; line <= y1 - y0; ++line) {
        const int y = downward ? y0 + line : y1 - line;
        for (int column = 0; column <= x1 - x0; ++column) {
            const int x = rightward ? x0 + column : x1 - column;
            const uint32_t raw = _info.rawGidAt(x, y);
            if (TMXTileFlags::gid(raw) == 0) {
                continue;
            }
            TMXTileSource source;
            if (!_atlas->find(raw, source)) {
                continue;
            }
            // The finished run must go out before _runTexture changes, since flush() draws with
            // it.
            if (source.texture != _runTexture) {
                flush(renderer);
                _runTexture = source.texture;
            }
            emitTile(x, y, raw, source, toWorld, color);
        }
    }
    flush(renderer);
}

std::string TMXLayer::getDescription() const {
    return "TMXLayer";
}

} // namespace engine
