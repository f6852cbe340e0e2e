#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/action/Animation.h"
#include "engine/core/RefPtr.h"

namespace engine {

class Sprite;

// Plays an Animation on a Sprite. Its length is frames x delay x loops; a single pass ends on
// the last frame, which stays unless the animation restores the original frame.
class Animate : public ActionInterval {
public:
    // Null for a null animation.
    static Animate* create(Animation* animation);
    bool initWithAnimation(Animation* animation);

    Animation* getAnimation() const { return _animation.get(); }
    // Index of the frame shown now, -1 before the first.
    int getCurrentFrameIndex() const { return _currentFrame; }

    Animate* clone() const override;
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Animate() = default;

    RefPtr<Animation> _animation;
    RefPtr<SpriteFrame> _originalFrame;
    Sprite* _sprite = nullptr;
    int _currentFrame = -1;
};

} // namespace engine
