#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/core/RefPtr.h"

namespace engine {

// Runs an inner action along a curve of its time. Every curve maps 0 to 0 and 1 to 1, so an
// eased action ends exactly where the plain one does.
class ActionEase : public ActionInterval {
public:
    bool initWithAction(ActionInterval* action);
    ActionInterval* getInnerAction() const { return _inner.get(); }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    // The curve.
    virtual float ease(float t) const = 0;

protected:
    ActionEase() = default;

    RefPtr<ActionInterval> _inner;
};

// Curves with a rate (EaseIn, EaseOut, EaseInOut).
class EaseRateAction : public ActionEase {
public:
    bool initWithAction(ActionInterval* action, float rate);
    float getRate() const { return _rate; }

protected:
    EaseRateAction() = default;

    float _rate = 2.0f;
};

} // namespace engine
