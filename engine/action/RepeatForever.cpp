/*
 * Steps an inner action directly and starts it again on the same target whenever it is done. The
 * duration copied from the inner action is that of a single run. Stopping this action stops the
 * inner one first.
 */
#include "engine/action/RepeatForever.h"

#include <cmath>

namespace engine {

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        return nullptr;
    }
    auto* repeat = new RepeatForever();
    repeat->initWithAction(action);
    repeat->autorelease();
    return repeat;
}

bool RepeatForever::initWithAction(ActionInterval* action) {
    ActionInterval::initWithDuration(action->getDuration());
    _inner = action;
    return true;
}

RepeatForever* RepeatForever::clone() const {
    ActionInterval* inner = _inner->clone();
    return inner ? create(inner) : nullptr;
}

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* inner = _inner->reverse();
    return inner ? create(inner) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    // Both references last until the method returns, so the checks after the step still have valid
    // objects if its effects release this action.
    RefPtr<RepeatForever> self(this);
    RefPtr<ActionInterval> inner = _inner;
    inner->step(dt);
    if (inner->isDone() && _target) {
        // Carry the time past the end into the next run so the rhythm does not drift.
        float over = inner->getElapsed() - inner->getDuration();
        // With a duration of 2 and 5 elapsed, 3 are left over and fmod keeps 1; the whole run in
        // between is skipped. A zero duration must not reach fmod, which would give NaN.
        if (inner->getDuration() > 0.0f && over > inner->getDuration()) {
            over = std::fmod(over, inner->getDuration());
        }
        inner->startWithTarget(_target);
        inner->step(0.0f);
        inner->step(over);
    }
}

} // namespace engine
