/*
 * Resolves a cell's raw GID to a texture, texture coordinates and size. Construction loads the
 * tile set images once; lookups then go through find, which answers from a cache or picks the tile
 * set by GID range, works out the tile's rectangle and, for flipped tiles, builds a separate
 * texture. The lookups are const but fill the mutable cache and the list of flipped textures
 * without a lock, so they must not run concurrently. Results carry plain texture pointers, which
 * the atlas keeps alive through its own references.
 */
#include "engine/scene/TMXTileAtlas.h"

#include "engine/core/Log.h"
#include "engine/media/TextureCache.h"
#include "engine/scene/TMXTileFlags.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {

TMXTileAtlas::TMXTileAtlas(const std::vector<TMXTilesetInfo>& tilesets,
                           const std::string& mapFile) {
    _sets.reserve(tilesets.size());
    for (const TMXTilesetInfo& info : tilesets) {
        Set set;
        set.info = info;
        if (!info.imagePath.empty()) {
            set.sheet = load(info.imagePath, mapFile);
        }
        for (const auto& [id, tile] : info.tiles) {
            if (!tile.imagePath.empty()) {
                // A failed load leaves no entry, so every texture in images is non-null;
                // getMaxOverhang dereferences them on that basis.
                if (Texture2D* texture = load(tile.imagePath, mapFile)) {
                    set.images[id] = texture;
                }
            }
        }
        _sets.push_back(std::move(set));
    }
}

Texture2D* TMXTileAtlas::load(const std::string& path, const std::string& mapFile) {
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* texture = cache->addImage(path);
    const size_t slash = path.find_last_of('/');
    // Without a slash the bare name equals the path, and a second try would only repeat the first.
    if (texture == nullptr && slash != std::string::npos) {
        // Packaged tile sets are found by name when they are not beside the map (a level
        // placed in the writable folder uses the packaged images).
        texture = cache->addImage(path.substr(slash + 1));
    }
    if (texture == nullptr) {
        // Counts failed loads, so a collection missing three pictures adds three.
        ++_missingImages;
        log("%s: tile set image '%s' cannot be loaded; its tiles are not drawn", mapFile.c_str(),
            path.c_str());
        return nullptr;
    }
    // Tiles sit edge to edge in their sheet: filtering across a tile edge would bleed the
    // neighbour in, and Tiled draws them texel for texel.
    texture->setAliasTexParameters();
    return texture;
}

const TMXTileAtlas::Set* TMXTileAtlas::setFor(uint32_t gid) const {
    // Finds the first set starting after gid and steps back one. With sets starting at 1 and 101,
    // GID 100 gives the first and 101 the second. This needs tilesets passed to the constructor in
    // ascending firstGid order; a GID below the first set gives null.
    auto it = std::upper_bound(_sets.begin(), _sets.end(), gid,
                               [](uint32_t g, const Set& s) { return g < s.info.firstGid; });
    if (it == _sets.begin()) {
        return nullptr;
    }
    return &*(it - 1);
}

bool TMXTileAtlas::find(uint32_t rawGid, TMXTileSource& out) const {
    if (TMXTileFlags::gid(rawGid) == 0) {
        return false;
    }
    // Keyed with the flags included, since each flip has its own texture. Misses are stored too,
    // with a null texture, so a bad GID is worked out only once.
    if (auto cached = _cache.find(rawGid); cached != _cache.end()) {
        out = cached->second;
        return out.texture != nullptr;
    }
    TMXTileSource source;
    const uint32_t gid = TMXTileFlags::gid(rawGid);
    // The hexagonal rotation bit is masked out, so a tile carrying only that flag is returned
    // unflipped. When the flipped copy cannot be made, the tile becomes a miss instead of being
    // drawn the wrong way round.
    if (findUnflipped(gid, source) &&
        (rawGid & TMXTileFlags::kAllFlags & ~TMXTileFlags::kRotatedHexagonal120) != 0) {
        TMXTileSource flipped;
        source = makeFlipped(source, rawGid, flipped) ? flipped : TMXTileSource();
    }
    _cache[rawGid] = source;
    out = source;
    return source.texture != nullptr;
}

// Mirrored texture coordinates are sampled a texel off by SDL's software renderer, so a
// flipped tile gets its own texture with the pixels already in place.
bool TMXTileAtlas::makeFlipped(const TMXTileSource& plain, uint32_t rawGid,
                               TMXTileSource& out) const {
    SDL_Surface* sheet = plain.texture->getSurface();
    // Pixels are copied below as whole 32-bit words, so other depths cannot be handled.
    if (sheet == nullptr || sheet->format->BytesPerPixel != 4) {
        return false;
    }
    const int w = static_cast<int>(plain.width);
    const int h = static_cast<int>(plain.height);
    // Recovers the pixel position from the normalised coordinate. Rounding matters: a product such
    // as 63.9999 would truncate to 63 and shift the tile by one texel.
    const int left = static_cast<int>(std::lround(plain.u0 * static_cast<float>(sheet->w)));
    const int top = static_cast<int>(std::lround(plain.v0 * static_cast<float>(sheet->h)));
    const bool turn = TMXTileFlags::diagonal(rawGid);
    bool mirrorX = TMXTileFlags::horizontal(rawGid);
    bool mirrorY = TMXTileFlags::vertical(rawGid);
    if (turn) {
        // As Tiled does: the flags become mirrors before a quarter turn clockwise.
        const bool wasX = mirrorX;
        mirrorX = mirrorY;
        mirrorY = !wasX;
    }
    const int outW = turn ? h : w;
    const int outH = turn ? w : h;
    // Same pixel format as the sheet, so the words can be copied without conversion.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, outW, outH, 32, sheet->format->format);
    if (surface == nullptr) {
        return false;
    }
    SDL_LockSurface(sheet);
    for (int sy = 0; sy < h; ++sy) {
        // The pitch is in bytes, so the row is found on a byte pointer; left counts pixels and is
        // added after the cast.
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(sheet->pixels) +
                                              (top + sy) * sheet->pitch) +
            left;
        for (int sx = 0; sx < w; ++sx) {
            // Pixel centres relative to the picture's centre, doubled to stay in integers.
            int px = 2 * sx + 1 - w;
            int py = 2 * sy + 1 - h;
            if (mirrorX)
                px = -px;
            if (mirrorY)
                py = -py;
            // Quarter turn clockwise with y pointing down. For a 3 x 2 tile with only the diagonal
            // flag, mirrorY is set: source pixel (2, 0) has px 2, py -1, mirrored to 1, turned to
            // (-1, 2), and lands at (0, 2), which swaps rows and columns.
            if (turn) {
                const int t = px;
                px = -py;
                py = t;
            }
            // Undoes the doubling against the output size. The sum is even and runs from 0 to 2 *
            // (outW - 1), so the division is exact and stays in the picture.
            const int dx = (px + outW - 1) / 2;
            const int dy = (py + outH - 1) / 2;
            auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                    dy * surface->pitch) +
                        dx;
            *dst = row[sx];
        }
    }
    SDL_UnlockSurface(sheet);
    Texture2D* texture = Texture2D::createWithSurface(surface);
    if (texture == nullptr) {
        return false;
    }
    texture->setAliasTexParameters();
    // Holds the reference that keeps the raw pointer in _cache valid.
    _flipped.emplace_back(texture);
    out = plain;
    out.texture = texture;
    // The new texture contains this tile alone, so the coordinates span all of it.
    out.u0 = 0;
    out.v0 = 0;
    out.u1 = 1;
    out.v1 = 1;
    out.preFlipped = true;
    return true;
}

bool TMXTileAtlas::findUnflipped(uint32_t gid, TMXTileSource& out) const {
    TMXTileSource source;
    if (const Set* set = setFor(gid)) {
        // Cannot wrap below zero, because setFor only returns a set whose firstGid is at most gid.
        const uint32_t id = gid - set->info.firstGid;
        Texture2D* texture = set->sheet.get();
        // An empty imagePath marks an image collection, where each tile id has its own texture.
        if (set->info.imagePath.empty()) {
            auto image = set->images.find(id);
            texture = image == set->images.end() ? nullptr : image->second.get();
        }
        TMXTileImageRect rect;
        if (texture != nullptr &&
            set->info.tileRect(id, texture->getPixelsWide(), texture->getPixelsHigh(), rect)) {
            const float tw = static_cast<float>(texture->getPixelsWide());
            const float th = static_cast<float>(texture->getPixelsHigh());
            // A collection tile uses its whole image, whatever the file claimed.
            if (set->info.imagePath.empty()) {
                rect.width = texture->getPixelsWide();
                rect.height = texture->getPixelsHigh();
            }
            source.texture = texture;
            // A 32 pixel wide tile at x 64 in a 256 pixel wide sheet gets u0 0.25 and u1 0.375.
            source.u0 = static_cast<float>(rect.x) / tw;
            source.v0 = static_cast<float>(rect.y) / th;
            source.u1 = static_cast<float>(rect.x + rect.width) / tw;
            source.v1 = static_cast<float>(rect.y + rect.height) / th;
            source.width = static_cast<float>(rect.width);
            source.height = static_cast<float>(rect.height);
            source.offsetX = static_cast<float>(set->info.tileOffsetX);
            source.offsetY = static_cast<float>(set->info.tileOffsetY);
        }
    }
    out = source;
    return source.texture != nullptr;
}

float TMXTileAtlas::getMaxOverhang(int mapTileWidth, int mapTileHeight) const {
    float overhang = 0.0f;
    for (const Set& set : _sets) {
        int w = set.info.tileWidth;
        int h = set.info.tileHeight;
        for (const auto& [id, texture] : set.images) {
            w = std::max(w, texture->getPixelsWide());
            h = std::max(h, texture->getPixelsHigh());
        }
        // Longest tile side against shortest cell side, which also covers tiles turned by the
        // diagonal flag. A 64 x 96 tile on a 32 x 32 grid with offset (0, -8) gives 96 - 32 + 8 =
        // 72. Tiles smaller than the cell count as 0, leaving just their offset.
        const int extent = std::max(w, h) - std::min(mapTileWidth, mapTileHeight);
        overhang = std::max(overhang, static_cast<float>(std::max(extent, 0) +
                                                         std::abs(set.info.tileOffsetX) +
                                                         std::abs(set.info.tileOffsetY)));
    }
    return overhang;
}

} // namespace engine
