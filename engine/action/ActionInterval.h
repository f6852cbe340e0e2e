#pragma once

#include "engine/action/FiniteTimeAction.h"

namespace engine {

// An action spread over its duration: each step adds the frame time and calls update with
// the elapsed fraction. The first step after starting shows the start state (t = 0), so the
// action reaches its end the frame after the duration has passed.
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);

    float getElapsed() const { return _elapsed; }
    bool isDone() const override { return _done; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    ActionInterval* clone() const override { return nullptr; }
    ActionInterval* reverse() const override { return nullptr; }

protected:
    ActionInterval() = default;

    float _elapsed = 0.0f;
    bool _firstTick = true;
    bool _done = false;
};

} // namespace engine
