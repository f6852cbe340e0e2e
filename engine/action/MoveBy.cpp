/*
 * Moves a node by a distance spread over the duration, while leaving room for others to move the
 * same node. Each update compares the node's position with the one set last and adds the
 * difference to the start point.
 */
#include "engine/action/MoveBy.h"

#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = new MoveBy();
    action->initWithDuration(duration, delta);
    action->autorelease();
    return action;
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    ActionInterval::initWithDuration(duration);
    _delta = delta;
    return true;
}

MoveBy* MoveBy::clone() const {
    return MoveBy::create(_duration, _delta);
}
MoveBy* MoveBy::reverse() const {
    return MoveBy::create(_duration, -_delta);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startPosition = target->getPosition();
    _previousPosition = _startPosition;
}

void MoveBy::update(float t) {
    if (!_target) {
        return;
    }
    // Moves made meanwhile by others (the game, another action) shift the path.
    const Vec2 current = _target->getPosition();
    // Say the start is 0 and the distance 10: the action sets 5 at t = 0.5, something pushes the
    // node to 8, the start becomes 3 and the move ends at 13.
    _startPosition += current - _previousPosition;
    const Vec2 next = _startPosition + _delta * t;
    _target->setPosition(next);
    _previousPosition = next;
}

} // namespace engine
