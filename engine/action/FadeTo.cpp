/*
 * Moves a node's opacity in a straight line from the value it has when the action starts to a
 * value fixed at creation. Reading the start value that late lets one action be started again from
 * another opacity.
 */
#include "engine/action/FadeTo.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new FadeTo();
    action->initWithDuration(duration, opacity);
    action->autorelease();
    return action;
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    ActionInterval::initWithDuration(duration);
    _toOpacity = opacity;
    return true;
}

FadeTo* FadeTo::clone() const {
    return FadeTo::create(_duration, _toOpacity);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _fromOpacity = target->getOpacity();
}

void FadeTo::update(float t) {
    if (_target) {
        // Rounded to the nearest step below: from 0 to 255, t = 0.5 gives 127.5, which is set as
        // 128.
        const float value = _fromOpacity + (static_cast<float>(_toOpacity) - _fromOpacity) * t;
        _target->setOpacity(static_cast<uint8_t>(std::lround(value)));
    }
}

} // namespace engine
