#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/core/RefPtr.h"

namespace engine {

// Runs an action a number of times in a row.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool initWithAction(FiniteTimeAction* action, unsigned times);

    FiniteTimeAction* getInnerAction() const { return _inner.get(); }
    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Repeat() = default;

    RefPtr<FiniteTimeAction> _inner;
    unsigned _times = 0;
    // Runs completed so far.
    unsigned _total = 0;
};

} // namespace engine
