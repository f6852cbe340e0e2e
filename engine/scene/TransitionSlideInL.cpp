/*
 * Creates the left-hand slide, whose movement is inherited and differs only in the starting side.
 */
#include "engine/scene/TransitionSlideInL.h"

namespace engine {

TransitionSlideInL* TransitionSlideInL::create(float duration, Scene* scene) {
    auto* transition = new TransitionSlideInL();
    if (transition->initWithDuration(duration, scene)) {
        transition->autorelease();
        return transition;
    }
    delete transition;
    return nullptr;
}

} // namespace engine
