/*
 * Turns a node by an angle spread over the duration, on top of turns that others make meanwhile.
 * The angle is not wrapped here, so 720 degrees means two full turns.
 */
#include "engine/action/RotateBy.h"

#include "engine/scene/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* action = new RotateBy();
    action->initWithDuration(duration, degrees);
    action->autorelease();
    return action;
}

bool RotateBy::initWithDuration(float duration, float degrees) {
    ActionInterval::initWithDuration(duration);
    _deltaAngle = degrees;
    return true;
}

RotateBy* RotateBy::clone() const {
    return RotateBy::create(_duration, _deltaAngle);
}
RotateBy* RotateBy::reverse() const {
    return RotateBy::create(_duration, -_deltaAngle);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startAngle = target->getRotation();
    // Equal to the start angle, so the first update sees no outside turn unless one really
    // happened.
    _previousAngle = _startAngle;
}

void RotateBy::update(float t) {
    if (!_target) {
        return;
    }
    // As MoveBy: turns made meanwhile by others (the game, another turn) add up.
    _startAngle += _target->getRotation() - _previousAngle;
    // From 30 by 90 degrees, t = 0.5 sets 75; if another turn makes it 80, the start becomes 35
    // and the end 125.
    const float next = _startAngle + _deltaAngle * t;
    _target->setRotation(next);
    _previousAngle = next;
}

} // namespace engine
