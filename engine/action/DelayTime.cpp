/*
 * Lets time pass without touching the target: update does nothing, so the duration is all a copy
 * or reverse carries over.
 */
#include "engine/action/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float duration) {
    auto* action = new DelayTime();
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

DelayTime* DelayTime::clone() const {
    return DelayTime::create(_duration);
}
DelayTime* DelayTime::reverse() const {
    return clone();
}

void DelayTime::update(float) {}

} // namespace engine
