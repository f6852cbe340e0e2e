/*
 * Wraps an interval action so that the outer one keeps the time and the inner one only receives
 * the curved fraction. Start and stop are passed on, so both hold the same target while running.
 */
#include "engine/action/ActionEase.h"

namespace engine {

bool ActionEase::initWithAction(ActionInterval* action) {
    ActionInterval::initWithDuration(action->getDuration());
    _inner = action;
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    _inner->update(ease(t));
}

bool EaseRateAction::initWithAction(ActionInterval* action, float rate) {
    ActionEase::initWithAction(action);
    _rate = rate;
    return true;
}

} // namespace engine
