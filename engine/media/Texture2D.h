#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

class PendingImage;

// A decoded image kept as a surface in memory, uploaded lazily to every SDL renderer that draws
// it (the window and the offscreen screenshot renderer may both draw the same texture). A
// texture made from a picture file still decoding knows its size from the file's header and
// waits for its pixels when they are first needed.
class Texture2D : public Ref {
public:
    enum class Filter { Nearest, Linear };
    enum class Wrap { Clamp, Repeat };
    // One filter for minifying and magnifying: SDL has a single scale mode per texture.
    struct TexParams {
        Filter filter = Filter::Linear;
        Wrap wrapS = Wrap::Clamp;
        Wrap wrapT = Wrap::Clamp;
    };

    // Takes ownership of the surface (converted to 32-bit ARGB). Null on failure.
    static Texture2D* createWithSurface(SDL_Surface* surface);
    // Decodes a PNG/WebP image held in memory; null (with a log line) when it cannot.
    static Texture2D* createWithImageData(const std::vector<uint8_t>& data,
                                          const std::string& nameForLog);
    // A texture of width x height pixels whose pixels `image` delivers; `nameForLog` names it
    // when they cannot be decoded.
    static Texture2D* createPending(int width, int height, std::shared_ptr<PendingImage> image,
                                    std::string nameForLog);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const {
        return Size(static_cast<float>(width_), static_cast<float>(height_));
    }

    void setFilter(Filter filter);
    Filter getFilter() const { return filter_; }
    void setAliasTexParameters() { setFilter(Filter::Nearest); }
    void setAntiAliasTexParameters() { setFilter(Filter::Linear); }

    // Repeat wrapping: a sprite whose texture rectangle goes past the image repeats it.
    void setRepeat(bool repeatX, bool repeatY) {
        repeatX_ = repeatX;
        repeatY_ = repeatY;
    }
    void setTexParameters(const TexParams& params) {
        setFilter(params.filter);
        setRepeat(params.wrapS == Wrap::Repeat, params.wrapT == Wrap::Repeat);
    }
    bool isRepeatX() const { return repeatX_; }
    bool isRepeatY() const { return repeatY_; }

    // Replaces the pixels (labels re-render into the same texture object).
    void setSurface(SDL_Surface* surface);
    // Waits for pending pixels; null when they could not be decoded.
    SDL_Surface* getSurface() const {
        takePending();
        return surface_;
    }

    // True when every pixel is fully opaque: such a texture is copied without blending while
    // it is drawn at full opacity.
    bool isOpaque() const {
        takePending();
        return opaque_;
    }

    // False while the pixels are still to come.
    bool hasPixelsTaken() const { return !pending_; }
    // Pending pixels that turned out undecodable (logged once): the texture draws nothing.
    bool hasFailed() const { return failed_; }
    // The image is still decoding; true once decoded, whether taken or not.
    std::shared_ptr<PendingImage> getPendingImage() const { return pending_; }

    // The GPU-side copy for this renderer, created on first use; null when upload fails.
    SDL_Texture* textureFor(SDL_Renderer* renderer);

    // Called by a renderer back end before it destroys its SDL renderer: the textures it
    // created die with it.
    static void forgetRenderer(SDL_Renderer* renderer);

    ~Texture2D() override;

private:
    Texture2D() = default;
    // Only the pixels change: a texture is a main-thread object, and its size is known.
    void takePending() const {
        if (pending_) {
            const_cast<Texture2D*>(this)->adoptPendingPixels();
        }
    }
    void adoptPendingPixels();
    void dropUploads();
    void applyFilter(SDL_Texture* texture) const;

    struct Upload {
        SDL_Renderer* renderer;
        SDL_Texture* texture;
    };
    SDL_Surface* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    Filter filter_ = Filter::Linear;
    bool repeatX_ = false;
    bool repeatY_ = false;
    bool opaque_ = false;
    std::vector<Upload> uploads_;
    std::shared_ptr<PendingImage> pending_;
    std::string pendingName_;
    bool failed_ = false;
};

} // namespace engine
