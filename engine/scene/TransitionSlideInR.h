#pragma once

#include "engine/scene/TransitionScene.h"

namespace engine {

// The incoming scene slides in from the right edge over the outgoing one.
class TransitionSlideInR : public TransitionScene {
public:
    static TransitionSlideInR* create(float duration, Scene* scene);

protected:
    void startTransition() override;
    // Where the incoming scene starts, as a multiple of the visible width.
    virtual float startSide() const { return 1.0f; }
};

} // namespace engine
