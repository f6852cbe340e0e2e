/*
 * Keeps pictures already resampled to their drawn size as textures, so the scaling is not repeated
 * at every draw. find() serves an exact part of a texture; findWhole() scales the entire texture
 * and tells where the part lies in it. Both fall back to make(), which fills a streaming texture,
 * sorts its rows by alpha and records it. Entries share a byte budget and a frame counter: lookups
 * stamp them, endFrame() drops idle ones and fitBudget() evicts the oldest. Returned pointers go
 * into entries_ and hold only until a copy is added or dropped.
 */
#include "engine/render/ScaledCopyCache.h"

#include "engine/core/Log.h"
#include "engine/media/Texture2D.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

// Every cache alive, so that a texture whose pixels change reaches all of them. Main thread
// only, as are the textures and renderers.
std::vector<ScaledCopyCache*>& caches() {
    // Never deleted, so a cache destroyed while the program's statics go down still finds the list
    // to leave.
    static auto* all = new std::vector<ScaledCopyCache*>();
    return *all;
}

uint32_t* rowOf(void* pixels, int pitch, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
}

void mirror(void* pixels, int pitch, int w, int h, bool flipX, bool flipY) {
    if (flipX) {
        for (int y = 0; y < h; ++y) {
            uint32_t* row = rowOf(pixels, pitch, y);
            std::reverse(row, row + w);
        }
    }
    if (flipY) {
        for (int y = 0; y < h / 2; ++y) {
            std::swap_ranges(rowOf(pixels, pitch, y), rowOf(pixels, pitch, y) + w,
                             rowOf(pixels, pitch, h - 1 - y));
        }
    }
}

// The alpha is the top byte of an ARGB8888 pixel. One partly transparent pixel settles the row as
// Mixed, and so do opaque and clear pixels in the same row; only a uniform row gets another kind.
ScaledCopyCache::RowKind kindOfRow(const uint32_t* row, int w) {
    bool anyOpaque = false;
    bool anyClear = false;
    for (int x = 0; x < w; ++x) {
        const uint32_t alpha = row[x] >> 24;
        anyOpaque = anyOpaque || alpha == 0xFF;
        anyClear = anyClear || alpha == 0;
        if (alpha != 0 && alpha != 0xFF) {
            return ScaledCopyCache::RowKind::Mixed;
        }
    }
    if (anyOpaque && anyClear) {
        return ScaledCopyCache::RowKind::Mixed;
    }
    return anyOpaque ? ScaledCopyCache::RowKind::Opaque : ScaledCopyCache::RowKind::Transparent;
}

// Joins neighbouring rows of one kind into half-open ranges: two transparent rows, three opaque
// and one mixed give 0..2, 2..5 and 5..6.
std::vector<ScaledCopyCache::Band> bandsOf(void* pixels, int pitch, int w, int h) {
    std::vector<ScaledCopyCache::Band> bands;
    for (int y = 0; y < h; ++y) {
        const ScaledCopyCache::RowKind kind = kindOfRow(rowOf(pixels, pitch, y), w);
        if (!bands.empty() && bands.back().kind == kind) {
            bands.back().y1 = y + 1;
        } else {
            bands.push_back({y, y + 1, kind});
        }
    }
    return bands;
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

} // namespace

ScaledCopyCache::ScaledCopyCache(SDL_Renderer* renderer, size_t budgetBytes)
    : renderer_(renderer), budget_(budgetBytes) {
    caches().push_back(this);
}

ScaledCopyCache::~ScaledCopyCache() {
    // SDL destroys a renderer's textures along with it, so the cache has to go while renderer_
    // still lives.
    clear();
    auto& all = caches();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void ScaledCopyCache::clear() {
    while (!entries_.empty()) {
        drop(entries_.size() - 1);
    }
}

void ScaledCopyCache::drop(size_t index) {
    SDL_DestroyTexture(entries_[index].copy.texture);
    bytes_ -= entries_[index].bytes;
    // The last entry fills the gap, so order is not kept. Loops that drop while walking go from
    // the end down: the entry moved in has then been looked at already.
    entries_[index] = std::move(entries_.back());
    entries_.pop_back();
}

void ScaledCopyCache::forgetTexture(const Texture2D* texture) {
    for (ScaledCopyCache* cache : caches()) {
        auto& entries = cache->entries_;
        for (size_t i = entries.size(); i-- > 0;) {
            if (entries[i].texture == texture) {
                cache->drop(i);
            }
        }
    }
}

void ScaledCopyCache::endFrame() {
    ++frame_;
    for (size_t i = entries_.size(); i-- > 0;) {
        if (entries_[i].lastUsed + kIdleFrames < frame_) {
            drop(i);
        }
    }
}

// Returns false when the copies that remain were all used in this frame; those dropped until then
// stay dropped.
bool ScaledCopyCache::fitBudget(size_t incoming) {
    while (bytes_ + incoming > budget_) {
        // Copies drawn this frame stay: making them again every frame would cost more than
        // the scaling they save.
        size_t oldest = entries_.size();
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].lastUsed < frame_ &&
                (oldest == entries_.size() || entries_[i].lastUsed < entries_[oldest].lastUsed)) {
                oldest = i;
            }
        }
        if (oldest == entries_.size()) {
            return false;
        }
        drop(oldest);
    }
    return true;
}

const ScaledCopyCache::Copy* ScaledCopyCache::find(const Request& request) {
    const bool linear = request.texture->getFilter() == Texture2D::Filter::Linear;
    for (Entry& e : entries_) {
        if (e.texture == request.texture && !e.whole && e.width == request.width &&
            e.height == request.height && e.flipX == request.flipX && e.flipY == request.flipY &&
            e.linear == linear && sameRect(e.source, request.source)) {
            e.lastUsed = frame_;
            return &e.copy;
        }
    }
    return make(request, false);
}

const ScaledCopyCache::Copy* ScaledCopyCache::findWhole(const Request& request, SDL_Rect& cut) {
    const Texture2D* texture = request.texture;
    const int texW = texture->getPixelsWide();
    const int texH = texture->getPixelsHigh();
    const bool linear = texture->getFilter() == Texture2D::Filter::Linear;
    const SDL_FRect& region = request.exactSource;
    if (region.w <= 0 || region.h <= 0 || texW <= 0 || texH <= 0) {
        return nullptr;
    }
    // A copy made for this drawing scale serves every part of the texture drawn at it: the
    // drawn width of a part moves by a pixel as it scrolls over the pixel grid.
    constexpr double kSlackPixels = 1.0;
    // With a 512-pixel texture copied at width 256, a region 100 wide comes to 50 and accepts
    // requests 49 to 51 wide.
    const auto fits = [&](const Entry& e) {
        const double w = static_cast<double>(region.w) * e.width / texW;
        const double h = static_cast<double>(region.h) * e.height / texH;
        return std::fabs(w - request.width) <= kSlackPixels &&
               std::fabs(h - request.height) <= kSlackPixels;
    };
    const Copy* copy = nullptr;
    for (Entry& e : entries_) {
        if (e.texture == texture && e.whole && e.flipX == request.flipX &&
            e.flipY == request.flipY && e.linear == linear && fits(e)) {
            e.lastUsed = frame_;
            copy = &e.copy;
            break;
        }
    }
    if (!copy) {
        Request whole = request;
        whole.source = SDL_Rect{0, 0, texW, texH};
        // Scales the texture by the part's own ratio: a region 100 wide drawn 50 wide makes a
        // 512-pixel texture 256 wide.
        whole.width =
            static_cast<int>(std::lround(static_cast<double>(texW) * request.width / region.w));
        whole.height =
            static_cast<int>(std::lround(static_cast<double>(texH) * request.height / region.h));
        copy = make(whole, true);
    }
    // Also keeps the upper bounds of the clamps below from going negative. On null, cut is left as
    // it was.
    if (!copy || request.width > copy->width || request.height > copy->height) {
        return nullptr;
    }
    int x = static_cast<int>(std::lround(static_cast<double>(region.x) * copy->width / texW));
    int y = static_cast<int>(std::lround(static_cast<double>(region.y) * copy->height / texH));
    if (request.flipX) {
        // The copy is mirrored as a whole, so the part sits at the mirrored place: x 100 with
        // width 50 in a copy 256 wide moves to 106.
        x = copy->width - (x + request.width);
    }
    if (request.flipY) {
        y = copy->height - (y + request.height);
    }
    cut.x = std::clamp(x, 0, copy->width - request.width);
    cut.y = std::clamp(y, 0, copy->height - request.height);
    cut.w = request.width;
    cut.h = request.height;
    return copy;
}

const ScaledCopyCache::Copy* ScaledCopyCache::make(const Request& request, bool whole) {
    SDL_Surface* source = request.texture->getSurface();
    const size_t bytes = static_cast<size_t>(request.width) * request.height * 4;
    // A single copy may take at most a quarter of the budget. fitBudget() comes last, so a request
    // refused on size evicts nothing.
    if (!source || request.width <= 0 || request.height <= 0 || bytes > budget_ / 4 ||
        !fitBudget(bytes)) {
        return nullptr;
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                          request.width, request.height);
    if (!texture) {
        log("scaled copies: no %dx%d texture: %s", request.width, request.height, SDL_GetError());
        return nullptr;
    }
    void* pixels = nullptr;
    int pitch = 0;
    SDL_Surface* target = nullptr;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
        // The surface only wraps the locked pixels, so the stretch writes straight into the
        // texture.
        target = SDL_CreateRGBSurfaceWithFormatFrom(pixels, request.width, request.height, 32,
                                                    pitch, SDL_PIXELFORMAT_ARGB8888);
    }
    const bool linear = request.texture->getFilter() == Texture2D::Filter::Linear;
    // The resampling SDL does for a scaled copy, once.
    const int scaled =
        target ? (linear ? SDL_SoftStretchLinear(source, &request.source, target, nullptr)
                         : SDL_SoftStretch(source, &request.source, target, nullptr))
               : -1;
    Copy copy;
    if (scaled == 0) {
        // Both steps need the pixels still locked. Mirroring comes first, because a vertical flip
        // changes which rows the bands describe.
        mirror(pixels, pitch, request.width, request.height, request.flipX, request.flipY);
        copy.bands = bandsOf(pixels, pitch, request.width, request.height);
    }
    // The wrapper goes before the unlock, after which its memory is no longer valid.
    // SDL_FreeSurface() accepts null.
    SDL_FreeSurface(target);
    if (pixels) {
        SDL_UnlockTexture(texture);
    }
    if (scaled != 0) {
        log("scaled copies: cannot resample to %dx%d: %s", request.width, request.height,
            SDL_GetError());
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    copy.texture = texture;
    copy.width = request.width;
    copy.height = request.height;
    // From here the entry owns the texture; drop() destroys it and gives the bytes back.
    entries_.push_back(Entry{request.texture, request.source, request.width, request.height,
                             request.flipX, request.flipY, whole, linear, frame_, bytes,
                             std::move(copy)});
    bytes_ += bytes;
    return &entries_.back().copy;
}

} // namespace engine
