/*
 * Makes a node visible on update and offers Hide as its reverse; with no target the update leaves
 * visibility alone.
 */
#include "engine/action/Show.h"

#include "engine/action/Hide.h"
#include "engine/scene/Node.h"

namespace engine {

Show* Show::create() {
    auto* action = new Show();
    action->autorelease();
    return action;
}

Show* Show::clone() const {
    return create();
}
ActionInstant* Show::reverse() const {
    return Hide::create();
}

void Show::update(float t) {
    ActionInstant::update(t);
    if (_target) {
        _target->setVisible(true);
    }
}

} // namespace engine
