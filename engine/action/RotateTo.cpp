/*
 * Rotates a node to a given angle by at most half a turn, with the direction chosen when the
 * action starts. Unlike RotateBy, it sets the angle from the start values alone, so turns made by
 * others are overwritten.
 */
#include "engine/action/RotateTo.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* action = new RotateTo();
    action->initWithDuration(duration, degrees);
    action->autorelease();
    return action;
}

bool RotateTo::initWithDuration(float duration, float degrees) {
    ActionInterval::initWithDuration(duration);
    _dstAngle = degrees;
    return true;
}

RotateTo* RotateTo::clone() const {
    return RotateTo::create(_duration, _dstAngle);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Start within one turn, then take the shorter way to the destination.
    _startAngle = std::fmod(target->getRotation(), 360.0f);
    _diffAngle = _dstAngle - _startAngle;
    _diffAngle = std::fmod(_diffAngle, 360.0f);
    // From 350 to 10 the difference is -340, which becomes 20. The node then ends at 370, the same
    // direction as 10.
    if (_diffAngle > 180.0f) {
        _diffAngle -= 360.0f;
    } else if (_diffAngle < -180.0f) {
        _diffAngle += 360.0f;
    }
}

void RotateTo::update(float t) {
    if (_target) {
        _target->setRotation(_startAngle + _diffAngle * t);
    }
}

} // namespace engine
