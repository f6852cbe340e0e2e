/*
 * Keeps a picture's pixels in main memory as ARGB and makes one GPU copy per renderer when that
 * renderer first asks for it. Pixels arrive either at creation or later from a pending image, and
 * both ways end in setSurface, which throws away the old copies and works out size and opacity
 * again. A set of live textures lets a renderer that is going away remove its copies from all of
 * them.
 */
#include "engine/media/Texture2D.h"

#include "engine/core/Log.h"
#include "engine/media/ImageDecoder.h"
#include "engine/media/PendingImage.h"
#include "engine/render/ScaledCopyCache.h"

#include <SDL.h>
#include <algorithm>
#include <unordered_set>
#include <utility>

namespace engine {

namespace {
// Every live texture, so that a renderer going away can take its uploads back first. Textures
// are main-thread objects, as is the whole scene graph.
// Never destroyed: caches held in other statics free their textures at exit, possibly after
// this set would have gone.
std::unordered_set<Texture2D*>& liveTextures() {
    static auto* textures = new std::unordered_set<Texture2D*>();
    return *textures;
}

// Consumes its argument: the result is the same surface, or a converted one with the original
// freed. When the conversion fails the original is gone too, so callers must not touch or free it
// after a null result.
SDL_Surface* toArgb(SDL_Surface* surface) {
    if (!surface) {
        return nullptr;
    }
    if (surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
        return surface;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    return converted;
}
} // namespace

Texture2D* Texture2D::createWithSurface(SDL_Surface* surface) {
    surface = toArgb(surface);
    if (!surface) {
        return nullptr;
    }
    auto* texture = new Texture2D();
    texture->setSurface(surface);
    liveTextures().insert(texture);
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createWithImageData(const std::vector<uint8_t>& data,
                                          const std::string& nameForLog) {
    if (data.empty()) {
        log("texture: %s is missing or empty", nameForLog.c_str());
        return nullptr;
    }
    std::string error;
    SDL_Surface* surface = ImageDecoder::decode(data.data(), data.size(), error);
    if (!surface) {
        log("texture: %s: %s", nameForLog.c_str(), error.c_str());
        return nullptr;
    }
    Texture2D* texture = createWithSurface(surface);
    if (!texture) {
        log("texture: cannot convert %s: %s", nameForLog.c_str(), SDL_GetError());
    }
    return texture;
}

Texture2D* Texture2D::createPending(int width, int height, std::shared_ptr<PendingImage> image,
                                    std::string nameForLog) {
    auto* texture = new Texture2D();
    // The size is set before any pixel exists, so layout can use it without waiting for the
    // decoder.
    texture->width_ = width;
    texture->height_ = height;
    texture->pending_ = std::move(image);
    texture->pendingName_ = std::move(nameForLog);
    liveTextures().insert(texture);
    texture->autorelease();
    return texture;
}

void Texture2D::adoptPendingPixels() {
    // pending_ is emptied before the result is looked at, so a failure is logged once and later
    // getters neither wait nor try again. The announced size stays in place after a failure.
    PendingImage::Result result = std::exchange(pending_, nullptr)->take();
    if (!result.surface) {
        failed_ = true;
        log("texture: %s: %s", pendingName_.c_str(), result.error.c_str());
        return;
    }
    setSurface(result.surface);
}

Texture2D::~Texture2D() {
    liveTextures().erase(this);
    dropUploads();
    if (surface_) {
        SDL_FreeSurface(surface_);
    }
}

void Texture2D::setSurface(SDL_Surface* surface) {
    pending_.reset(); // new pixels win over those still decoding
    surface = toArgb(surface);
    dropUploads();
    // Setting the surface already held must not free it, as it is about to be stored again.
    if (surface_ && surface_ != surface) {
        SDL_FreeSurface(surface_);
    }
    surface_ = surface;
    width_ = surface_ ? surface_->w : 0;
    height_ = surface_ ? surface_->h : 0;
    opaque_ = false;
    if (surface_) {
        SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_BLEND);
        opaque_ = true;
        for (int y = 0; y < surface_->h && opaque_; ++y) {
            // Rows are stepped by pitch in bytes, because a surface may pad its rows beyond four
            // bytes a pixel.
            const auto* row = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch);
            for (int x = 0; x < surface_->w; ++x) {
                // Alpha is the top byte of an ARGB pixel: 0xFF102030 gives 0xFF and passes,
                // 0x80102030 gives 0x80 and ends both loops.
                if ((row[x] >> 24) != 0xFF) {
                    opaque_ = false;
                    break;
                }
            }
        }
    }
}

void Texture2D::setFilter(Filter filter) {
    filter_ = filter;
    // SDL stores the scale mode in each texture, so existing copies are updated here; later ones
    // get it in textureFor.
    for (const Upload& upload : uploads_) {
        applyFilter(upload.texture);
    }
}

void Texture2D::applyFilter(SDL_Texture* texture) const {
    SDL_SetTextureScaleMode(texture, filter_ == Filter::Nearest ? SDL_ScaleModeNearest
                                                                : SDL_ScaleModeLinear);
}

SDL_Texture* Texture2D::textureFor(SDL_Renderer* renderer) {
    for (const Upload& upload : uploads_) {
        if (upload.renderer == renderer) {
            return upload.texture;
        }
    }
    // Reached only when this renderer has no copy yet, so a first draw may block here until the
    // decoding is done.
    takePending();
    if (!surface_ || !renderer) {
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface_);
    if (!texture) {
        log("texture: upload failed: %s", SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    applyFilter(texture);
    uploads_.push_back({renderer, texture});
    return texture;
}

void Texture2D::dropUploads() {
    ScaledCopyCache::forgetTexture(this);
    for (const Upload& upload : uploads_) {
        SDL_DestroyTexture(upload.texture);
    }
    uploads_.clear();
}

void Texture2D::forgetRenderer(SDL_Renderer* renderer) {
    // Must run while the renderer still exists. Otherwise uploads_ would keep handles that SDL
    // freed along with the renderer, and dropUploads would destroy them a second time. The
    // surfaces stay, so another renderer can upload them again.
    for (Texture2D* texture : liveTextures()) {
        auto& uploads = texture->uploads_;
        for (auto it = uploads.begin(); it != uploads.end();) {
            if (it->renderer == renderer) {
                SDL_DestroyTexture(it->texture);
                it = uploads.erase(it);
            } else {
                ++it;
            }
        }
    }
}

} // namespace engine
