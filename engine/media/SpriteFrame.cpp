/*
 * Builds sprite frames and works out their geometry. A frame holds a reference to its sheet
 * texture and describes a rectangle in it; for frames stored turned, an upright copy is made on
 * demand and kept in upright_ until the texture, rectangle or rotation changes.
 */
#include "engine/media/SpriteFrame.h"

#include "engine/media/TextureCache.h"

#include <SDL.h>
#include <cmath>

namespace engine {

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    auto* frame = new SpriteFrame();
    frame->texture_ = texture;
    frame->rect_ = rect;
    frame->rotated_ = rotated;
    frame->offset_ = offset;
    frame->originalSize_ = originalSize;
    // The frame goes to the autorelease pool, so a caller that wants to keep it must retain it.
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    return texture ? createWithTexture(texture, rect) : nullptr;
}

Rect SpriteFrame::getTrimmedRectInOriginal() const {
    // Centring leaves half of the trimmed margin on each side, then the offset shifts it. A 60x40
    // image in a 100x80 frame with offset (5, -10) starts at (20 + 5, 20 - 10) = (25, 10).
    float x = (originalSize_.width - rect_.size.width) * 0.5f + offset_.x;
    float y = (originalSize_.height - rect_.size.height) * 0.5f + offset_.y;
    return Rect(x, y, rect_.size.width, rect_.size.height);
}

Texture2D* SpriteFrame::getUprightTexture() {
    if (!rotated_ || !texture_ || !texture_->getSurface()) {
        return nullptr;
    }
    if (!upright_) {
        const SDL_Surface* sheet = texture_->getSurface();
        // Stored turned clockwise: the stored region is height x width texels.
        int w = static_cast<int>(std::lround(rect_.size.width));
        int h = static_cast<int>(std::lround(rect_.size.height));
        int x0 = static_cast<int>(std::lround(rect_.origin.x));
        int y0 = static_cast<int>(std::lround(rect_.origin.y));
        // Width and height swap in the sheet: a 30x50 frame at x 100 reaches x 150, so a sheet 128
        // wide is refused. Nothing is cached on failure, and the next call tries again.
        if (w <= 0 || h <= 0 || x0 < 0 || y0 < 0 || x0 + h > sheet->w || y0 + w > sheet->h) {
            return nullptr;
        }
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!out) {
            return nullptr;
        }
        for (int y = 0; y < h; ++y) {
            auto* row =
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + y * out->pitch);
            // For a 2x3 frame, upright (0, 0) comes from region texel (2, 0) and upright (1, 2)
            // from (0, 1). Texels are copied as whole 32-bit values without conversion.
            for (int x = 0; x < w; ++x) {
                // Upright (x, y) was stored at (h - 1 - y, x) of the region.
                int sx = x0 + (h - 1 - y);
                int sy = y0 + x;
                row[x] = reinterpret_cast<const uint32_t*>(
                    static_cast<const uint8_t*>(sheet->pixels) + sy * sheet->pitch)[sx];
            }
        }
        upright_ = Texture2D::createWithSurface(out);
    }
    // Checked on each call, so a filter changed on the sheet after the copy was made still reaches
    // it.
    if (upright_ && upright_->getFilter() != texture_->getFilter()) {
        upright_->setFilter(texture_->getFilter());
    }
    return upright_.get();
}

} // namespace engine
