/*
 * Turns the elapsed fraction of an interval into a frame index and shows that frame on the target
 * sprite. The length is fixed from the animation at init, while frames and loop count are read
 * from the shared Animation on each update.
 */
#include "engine/action/Animate.h"

#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

Animate* Animate::create(Animation* animation) {
    if (!animation) {
        return nullptr;
    }
    auto* animate = new Animate();
    if (!animate->initWithAnimation(animation)) {
        delete animate;
        return nullptr;
    }
    animate->autorelease();
    return animate;
}

bool Animate::initWithAnimation(Animation* animation) {
    // No frames or no delay gives 0, which initWithDuration raises to a tiny length, so the first
    // step already shows the last frame, if there is one, and finishes.
    double duration = static_cast<double>(animation->getDuration()) * animation->getLoops();
    if (!initWithDuration(static_cast<float>(duration))) {
        return false;
    }
    _animation = animation;
    return true;
}

Animate* Animate::clone() const {
    return create(_animation.get());
}

Animate* Animate::reverse() const {
    const auto& forwards = _animation->getFrames();
    std::vector<SpriteFrame*> frames;
    frames.reserve(forwards.size());
    for (auto it = forwards.rbegin(); it != forwards.rend(); ++it) {
        frames.push_back(it->get());
    }
    Animation* reversed = Animation::createWithSpriteFrames(frames, _animation->getDelayPerUnit(),
                                                            _animation->getLoops());
    reversed->setRestoreOriginalFrame(_animation->getRestoreOriginalFrame());
    return create(reversed);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // On a target that is not a Sprite this is null, and the action runs its time without showing
    // anything.
    _sprite = dynamic_cast<Sprite*>(target);
    // No real index equals -1, so the first update sets a frame.
    _currentFrame = -1;
    _originalFrame.reset();
    if (_sprite && _animation->getRestoreOriginalFrame()) {
        _originalFrame = _sprite->getSpriteFrame();
    }
}

void Animate::stop() {
    if (_sprite && _animation->getRestoreOriginalFrame() && _originalFrame) {
        _sprite->setSpriteFrame(_originalFrame.get());
    }
    _sprite = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t) {
    const auto& frames = _animation->getFrames();
    if (!_sprite || frames.empty()) {
        return;
    }
    const int count = static_cast<int>(frames.size());
    int index = count - 1;
    // At t = 1 the fraction below would wrap to 0 and show the first frame, so the end is handled
    // apart. With 4 frames and 2 loops, t = 0.7 gives 1.4 passes, 0.4 within the pass, and 1.6 cut
    // to frame 1.
    if (t < 1.0f) {
        // Position within the current pass; double keeps a for-ever count exact enough.
        double passes = static_cast<double>(t) * _animation->getLoops();
        double within = passes - std::floor(passes);
        index = std::min(count - 1, static_cast<int>(within * count));
    }
    if (index != _currentFrame) {
        _currentFrame = index;
        _sprite->setSpriteFrame(frames[static_cast<size_t>(index)].get());
    }
}

} // namespace engine
