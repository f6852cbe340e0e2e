#pragma once

#include <SDL_rect.h>
#include <cstddef>
#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Texture2D;

// Pictures resampled once to the size they are drawn at, for SDL's software renderer: it
// copies a picture 1:1 several times faster than it scales one, and a picture scaled every
// frame (any window whose height is not 640) is resampled again every frame otherwise.
// A copy is kept while it is drawn; it goes when unused for a while, when its texture changes
// or goes, when a new copy needs its room (least recently used first; the copies stay within
// their memory budget), and with the cache (before its renderer).
class ScaledCopyCache {
public:
    // Rows of a copy that are all transparent, all opaque, or neither: transparent rows are
    // skipped, opaque ones copied without blending.
    enum class RowKind { Transparent, Opaque, Mixed };
    struct Band {
        int y0;
        int y1;
        RowKind kind;
    };
    struct Copy {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::vector<Band> bands;
    };

    // A texture region drawn at a size: `source` in texels; `whole` asks for the whole
    // texture resampled by the same factor instead (repeated textures, whose drawn part
    // changes as they scroll), from which the region is then cut.
    struct Request {
        Texture2D* texture = nullptr;
        SDL_Rect source{};
        // The same region as drawn, to the fraction of a texel (a scrolled repeat's part).
        SDL_FRect exactSource{};
        int width = 0;
        int height = 0;
        bool flipX = false;
        bool flipY = false;
    };

    static constexpr size_t kDefaultBudgetBytes = 64u << 20;
    // Unused this many frames (5 s at 60 fps), a copy is let go.
    static constexpr uint64_t kIdleFrames = 300;

    explicit ScaledCopyCache(SDL_Renderer* renderer, size_t budgetBytes = kDefaultBudgetBytes);
    ~ScaledCopyCache();
    ScaledCopyCache(const ScaledCopyCache&) = delete;
    ScaledCopyCache& operator=(const ScaledCopyCache&) = delete;

    // The copy of the region at that size, made on first use; null when it cannot be made,
    // would take more than a quarter of the budget, or finds the budget taken by copies drawn
    // this frame (the caller then scales the picture itself).
    const Copy* find(const Request& request);
    // The copy of the whole texture that `request` (a region and the size it is drawn at)
    // can be cut from, within a pixel, made on first use; `cut` gets the region within it.
    const Copy* findWhole(const Request& request, SDL_Rect& cut);

    // Ends a frame: lets go of copies unused for kIdleFrames frames.
    void endFrame();
    // Drops every copy of the texture, in every cache (its pixels changed or it is going).
    static void forgetTexture(const Texture2D* texture);
    void clear();

    size_t getBytes() const { return bytes_; }
    size_t getCopyCount() const { return entries_.size(); }

private:
    struct Entry {
        const Texture2D* texture;
        SDL_Rect source;
        int width;
        int height;
        bool flipX;
        bool flipY;
        bool whole;
        bool linear;
        uint64_t lastUsed;
        size_t bytes;
        Copy copy;
    };
    const Copy* make(const Request& request, bool whole);
    void drop(size_t index);
    // Makes room for that many bytes; false when only copies drawn this frame are left.
    bool fitBudget(size_t incoming);

    SDL_Renderer* renderer_;
    size_t budget_;
    size_t bytes_ = 0;
    uint64_t frame_ = 0;
    std::vector<Entry> entries_;
};

} // namespace engine
