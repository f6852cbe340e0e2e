#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/core/RefPtr.h"

#include <initializer_list>
#include <vector>

namespace engine {

// Runs actions one after the other. Longer lists are chains of pairs.
class Sequence : public ActionInterval {
public:
    // Null entries are skipped; null when nothing is left.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    bool initWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);

    Sequence* clone() const override;
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Sequence() = default;

    RefPtr<FiniteTimeAction> _actions[2];
    // Fraction of the whole taken by the first action.
    float _split = 0.0f;
    // Instant actions run once, when their turn comes.
    bool _instant[2] = {false, false};
    // Which action ran last: -1 none yet, 0 or 1.
    int _last = -1;
};

} // namespace engine
