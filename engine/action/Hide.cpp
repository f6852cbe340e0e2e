/*
 * Makes the target invisible on update, doing nothing without a target; its reverse is a Show,
 * whatever the visibility was before.
 */
#include "engine/action/Hide.h"

#include "engine/action/Show.h"
#include "engine/scene/Node.h"

namespace engine {

Hide* Hide::create() {
    auto* action = new Hide();
    action->autorelease();
    return action;
}

Hide* Hide::clone() const {
    return create();
}
ActionInstant* Hide::reverse() const {
    return Show::create();
}

void Hide::update(float t) {
    ActionInstant::update(t);
    if (_target) {
        _target->setVisible(false);
    }
}

} // namespace engine
