/*
 * Shows a rectangle of a texture, set directly or taken from a sprite frame, which may be trimmed
 * and stored rotated. The setters funnel into the three-argument setTextureRect, which stores the
 * rectangle, sizes the node to the untrimmed image and recomputes where the trimmed part sits
 * inside it. The frame is a cache beside that state: changes of texture or rectangle drop it, and
 * getSpriteFrame rebuilds it on demand. Drawing reads the resulting state and changes nothing.
 */
#include "engine/scene/Sprite.h"

#include "engine/media/SpriteFrameCache.h"
#include "engine/media/TextureCache.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
// Runs init on a fresh sprite: a failure deletes it and returns null, a success hands it to the
// autorelease pool, so a caller that wants to keep it must retain it.
template <typename Init> Sprite* makeSprite(Sprite* sprite, Init&& init) {
    if (!init(sprite)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

Rect wholeTexture(Texture2D* texture) {
    return texture ? Rect(Vec2::ZERO, texture->getContentSize()) : Rect::ZERO;
}
} // namespace

Sprite* Sprite::create() {
    return makeSprite(new Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& filename) {
    return makeSprite(new Sprite(), [&](Sprite* s) { return s->initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return makeSprite(new Sprite(), [&](Sprite* s) {
        Texture2D* texture = TextureCache::getInstance()->addImage(filename);
        return texture && s->initWithTexture(texture, rect, false);
    });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return makeSprite(new Sprite(), [&](Sprite* s) {
        return texture && s->initWithTexture(texture, wholeTexture(texture), false);
    });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return makeSprite(new Sprite(), [&](Sprite* s) {
        return texture && s->initWithTexture(texture, rect, rotated);
    });
}

// A null frame gives a null sprite here, whereas creating by an unknown frame name still gives an
// empty sprite.
Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return makeSprite(new Sprite(),
                      [&](Sprite* s) { return frame && s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return makeSprite(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrameName(name); });
}

bool Sprite::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    return texture && initWithTexture(texture, wholeTexture(texture), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!init()) {
        return false;
    }
    // The texture goes first: on a new sprite setTexture selects the whole image, and the next
    // call then narrows that to the requested rectangle.
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!init()) {
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    // A missing frame is logged by the cache; the sprite is made anyway and draws nothing.
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    return initWithSpriteFrame(frame);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // The sprite may hold the last reference to this frame, and setTextureRect drops the cached
    // one, so this keeps it alive until the end.
    RefPtr<SpriteFrame> keep(frame);
    if (!frame) {
        _texture.reset();
        _unflippedOffsetPositionFromCenter = Vec2::ZERO;
        setTextureRect(Rect::ZERO, false, Size::ZERO);
        _spriteFrame.reset();
        return;
    }
    _texture = frame->getTexture();
    // Must be stored before setTextureRect, which uses it to work out the drawing offset.
    _unflippedOffsetPositionFromCenter = frame->getOffset();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    // Assigned last because setTextureRect clears the cached frame.
    _spriteFrame = frame;
}

void Sprite::setSpriteFrame(const std::string& name) {
    setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

// After a direct texture or rectangle change no frame is cached, so one describing the current
// state is built and kept for later calls. Without a texture or cached frame the result is null.
SpriteFrame* Sprite::getSpriteFrame() const {
    if (!_spriteFrame && _texture) {
        Vec2 offset = _unflippedOffsetPositionFromCenter;
        _spriteFrame = SpriteFrame::createWithTexture(_texture.get(), _rect, _rectRotated, offset,
                                                      _contentSize);
    }
    return _spriteFrame.get();
}

// Compares what the frames show rather than their pointers, so a separate frame with equal
// texture, rectangle, rotation and offset also matches. The original size is not compared.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame && frame->getTexture() == _texture.get() && frame->getRect() == _rect &&
           frame->isRotated() == _rectRotated &&
           frame->getOffset() == _unflippedOffsetPositionFromCenter;
}

// Setting the same texture again changes nothing. With a different one, a rectangle already chosen
// stays in force, and only the cached frame is dropped.
void Sprite::setTexture(Texture2D* texture) {
    if (texture != _texture.get()) {
        _texture = texture;
        _spriteFrame.reset();
        // A sprite that showed nothing yet shows the whole new image.
        if (texture && _rect.size.width == 0 && _rect.size.height == 0) {
            setTextureRect(wholeTexture(texture));
        }
    }
}

void Sprite::setTexture(const std::string& filename) {
    setTexture(TextureCache::getInstance()->addImage(filename));
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _rect = rect;
    _rectRotated = rotated;
    _spriteFrame.reset();
    // The content size must be current before updateOffsetPosition, which derives the trimmed
    // margins from it.
    setContentSize(untrimmedSize);
    updateOffsetPosition();
}

// Finds the bottom-left corner of the trimmed rectangle inside the untrimmed content. The stored
// offset is between the two centres, so half the size difference is added. With content 100 wide,
// a rectangle 60 wide and an offset of 5, x is 5 + 20 = 25; flipped in x it is -5 + 20 = 15, which
// mirrors the margins too.
void Sprite::updateOffsetPosition() {
    Vec2 relative = _unflippedOffsetPositionFromCenter;
    if (_flippedX) {
        relative.x = -relative.x;
    }
    if (_flippedY) {
        relative.y = -relative.y;
    }
    _offsetPosition.x = relative.x + (_contentSize.width - _rect.size.width) * 0.5f;
    _offsetPosition.y = relative.y + (_contentSize.height - _rect.size.height) * 0.5f;
}

void Sprite::setFlippedX(bool flipped) {
    if (_flippedX != flipped) {
        _flippedX = flipped;
        updateOffsetPosition();
    }
}

void Sprite::setFlippedY(bool flipped) {
    if (_flippedY != flipped) {
        _flippedY = flipped;
        updateOffsetPosition();
    }
}

void Sprite::draw(Renderer& renderer, const AffineTransform& toWorld, const DrawState& state) {
    if (!_texture || state.opacity == 0) {
        return;
    }
    Rect local(_offsetPosition, _rect.size);
    Color4B color(state.color, state.opacity);
    // A rotated image is drawn from the frame's upright texture if there is one; that holds just
    // this image, hence the source rectangle at zero and no rotation. With no cached frame, or one
    // of another texture, the rotated region is drawn directly.
    if (_rectRotated && _spriteFrame && _spriteFrame->getTexture() == _texture.get()) {
        if (Texture2D* upright = _spriteFrame->getUprightTexture()) {
            renderer.drawTexturedRect(upright, toWorld, local, Rect(Vec2::ZERO, _rect.size), false,
                                      _flippedX, _flippedY, color);
            return;
        }
    }
    renderer.drawTexturedRect(_texture.get(), toWorld, local, _rect, _rectRotated, _flippedX,
                              _flippedY, color);
}

std::string Sprite::getDescription() const {
    return "Sprite";
}

} // namespace engine
