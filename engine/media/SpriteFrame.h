#pragma once

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Types.h"
#include "engine/media/Texture2D.h"

#include <string>

namespace engine {

// A picture inside a texture: the trimmed rectangle (texels, top-left origin, unrotated size),
// whether the sheet stored it turned by 90 degrees clockwise, the offset of the trimmed image's
// centre from the original frame's centre (y up), and the original untrimmed size.
class SpriteFrame : public Ref {
public:
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize);
    // The whole rectangle of a texture, untrimmed.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    // An image file through the TextureCache; null when it cannot be loaded.
    static SpriteFrame* create(const std::string& filename, const Rect& rect);

    Texture2D* getTexture() const { return texture_.get(); }
    void setTexture(Texture2D* texture) {
        texture_ = texture;
        upright_.reset();
    }
    const Rect& getRect() const { return rect_; }
    void setRect(const Rect& rect) {
        rect_ = rect;
        upright_.reset();
    }
    bool isRotated() const { return rotated_; }
    void setRotated(bool rotated) {
        rotated_ = rotated;
        upright_.reset();
    }
    const Vec2& getOffset() const { return offset_; }
    void setOffset(const Vec2& offset) { offset_ = offset; }
    const Size& getOriginalSize() const { return originalSize_; }
    void setOriginalSize(const Size& size) { originalSize_ = size; }

    // The content scale is 1 in this engine: pixels and points agree.
    const Rect& getRectInPixels() const { return rect_; }
    const Vec2& getOffsetInPixels() const { return offset_; }
    const Size& getOriginalSizeInPixels() const { return originalSize_; }

    // Where the trimmed image lies inside the original frame, in the frame's own space
    // (origin bottom-left, y up). Game code places physics shapes with it.
    Rect getTrimmedRectInOriginal() const;

    // A frame stored turned in its sheet, as an upright texture of its own (made on first
    // use). Drawing upright pictures keeps every sprite on the renderers' fast rectangle path.
    // Null for frames that are not rotated or cannot be copied.
    Texture2D* getUprightTexture();

private:
    SpriteFrame() = default;

    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    RefPtr<Texture2D> upright_;
};

} // namespace engine
