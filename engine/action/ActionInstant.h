#pragma once

#include "engine/action/FiniteTimeAction.h"

namespace engine {

// An action that happens at once, on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return _done; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override;

    ActionInstant* clone() const override { return nullptr; }
    ActionInstant* reverse() const override { return clone(); }

protected:
    ActionInstant() = default;

    bool _done = false;
};

} // namespace engine
