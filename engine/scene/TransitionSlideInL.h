#pragma once

#include "engine/scene/TransitionSlideInR.h"

namespace engine {

// The incoming scene slides in from the left edge over the outgoing one.
class TransitionSlideInL : public TransitionSlideInR {
public:
    static TransitionSlideInL* create(float duration, Scene* scene);

protected:
    float startSide() const override { return -1.0f; }
};

} // namespace engine
