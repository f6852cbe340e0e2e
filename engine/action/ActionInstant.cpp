#include "engine/action/ActionInstant.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    // Done before the effect, so an effect that looks at the manager sees a finished action.
    _done = true;
    update(1.0f);
}

void ActionInstant::update(float) {
    _done = true;
}

} // namespace engine
