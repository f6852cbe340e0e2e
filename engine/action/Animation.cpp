/*
 * Holds the frame list and timing that Animate plays; nothing here runs over time. Objects from
 * the create functions are autoreleased, so a caller that keeps one must retain it, as Animate
 * does through a RefPtr.
 */
#include "engine/action/Animation.h"

#include "engine/media/TextureCache.h"

namespace engine {

Animation* Animation::create() {
    auto* animation = new Animation();
    animation->autorelease();
    return animation;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit, unsigned loops) {
    Animation* animation = create();
    for (SpriteFrame* frame : frames) {
        animation->addSpriteFrame(frame);
    }
    animation->_delayPerUnit = delayPerUnit;
    animation->_loops = loops;
    return animation;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    // Frames enter the list only through this check or by copying another list, so no entry is
    // null and Animate uses them unchecked.
    if (frame) {
        _frames.emplace_back(frame);
    }
}

void Animation::addSpriteFrameWithFile(const std::string& filename) {
    // The cache logs a file that is missing or cannot be decoded.
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (texture) {
        addSpriteFrame(
            SpriteFrame::createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize())));
    }
}

Animation* Animation::clone() const {
    Animation* copy = create();
    // Copies the list but shares the frames, so adding a frame to one animation leaves the other
    // unchanged.
    copy->_frames = _frames;
    copy->_delayPerUnit = _delayPerUnit;
    copy->_loops = _loops;
    copy->_restoreOriginalFrame = _restoreOriginalFrame;
    return copy;
}

} // namespace engine
