/*
 * Scales a node relative to its size at the start, with the end scales inherited from ScaleTo used
 * as factors.
 */
#include "engine/action/ScaleBy.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleBy();
    action->initWithDuration(duration, scaleX, scaleY);
    action->autorelease();
    return action;
}

ScaleBy* ScaleBy::clone() const {
    return ScaleBy::create(_duration, _endScaleX, _endScaleY);
}

ScaleBy* ScaleBy::reverse() const {
    // The reciprocal undoes a factor: 2 is reversed by 0.5.
    return ScaleBy::create(_duration, 1.0f / _endScaleX, 1.0f / _endScaleY);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Here the end scales are factors.
    _deltaX = _startScaleX * _endScaleX - _startScaleX;
    // The start scales must be set before this point. A start of 2 with factor 1.5 gives a change
    // of 1, which leads to 3.
    _deltaY = _startScaleY * _endScaleY - _startScaleY;
}

} // namespace engine
