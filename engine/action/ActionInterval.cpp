#include "engine/action/ActionInterval.h"

#include <algorithm>
#include <cfloat>

namespace engine {

bool ActionInterval::initWithDuration(float duration) {
    // A zero length would divide by zero; the action then completes on its first step.
    _duration = std::max(duration, FLT_EPSILON);
    _elapsed = 0.0f;
    _firstTick = true;
    _done = false;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0f;
    _firstTick = true;
    _done = false;
}

void ActionInterval::step(float dt) {
    if (_firstTick) {
        _firstTick = false;
        _elapsed = FLT_EPSILON;
    } else {
        _elapsed += dt;
    }
    const float t = std::clamp(_elapsed / _duration, 0.0f, 1.0f);
    update(t);
    _done = _elapsed >= _duration;
}

} // namespace engine
