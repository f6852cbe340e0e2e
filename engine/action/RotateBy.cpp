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
}

void RotateBy::update(float t) {
    if (_target) {
        _target->setRotation(_startAngle + _deltaAngle * t);
    }
}

} // namespace engine
