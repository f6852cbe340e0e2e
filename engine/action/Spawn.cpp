/*
 * Runs two actions in parallel by passing start, stop and the same t to both. One t can serve both
 * only because initWithTwoActions pads the shorter action until the durations match. Longer lists
 * are built from pairs by chainPairs.
 */
#include "engine/action/Spawn.h"

#include "engine/action/DelayTime.h"
#include "engine/action/PairChain.h"
#include "engine/action/Sequence.h"

#include <algorithm>

namespace engine {

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return chainPairs<Spawn>(actions, [] { return DelayTime::create(0.0f); });
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    if (!first || !second) {
        return nullptr;
    }
    auto* spawn = new Spawn();
    spawn->initWithTwoActions(first, second);
    spawn->autorelease();
    return spawn;
}

bool Spawn::initWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    const float d1 = first->getDuration();
    const float d2 = second->getDuration();
    ActionInterval::initWithDuration(std::max(d1, d2));
    _one = first;
    _two = second;
    // The shorter one waits at its end so both reach t = 1 together.
    if (d1 > d2) {
        // With durations 3 and 1, the second becomes a sequence of itself and a delay of 2, so it
        // finishes at t = 1/3 and then waits.
        _two = Sequence::createWithTwoActions(second, DelayTime::create(d1 - d2));
    } else if (d1 < d2) {
        _one = Sequence::createWithTwoActions(first, DelayTime::create(d2 - d1));
    }
    return true;
}

Spawn* Spawn::clone() const {
    FiniteTimeAction* a = _one->clone();
    FiniteTimeAction* b = _two->clone();
    return (a && b) ? createWithTwoActions(a, b) : nullptr;
}

Spawn* Spawn::reverse() const {
    // Padding is reversed along with its action, so the delay comes first and the shorter action
    // plays at the end.
    FiniteTimeAction* a = _one->reverse();
    FiniteTimeAction* b = _two->reverse();
    return (a && b) ? createWithTwoActions(a, b) : nullptr;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _one->startWithTarget(target);
    _two->startWithTarget(target);
}

void Spawn::stop() {
    _one->stop();
    _two->stop();
    ActionInterval::stop();
}

void Spawn::update(float t) {
    // Keeps this spawn alive if the first child's update drops the last outside reference, since
    // _two is still needed afterwards.
    RefPtr<Spawn> self(this);
    _one->update(t);
    _two->update(t);
}

} // namespace engine
