/*
 * Plays two actions back to back inside one interval by turning the sequence's own t into a local
 * t for whichever child is due. Longer lists go through chainPairs, which is also handed a factory
 * for a filler action. startWithTarget works out the split point and forgets the last child, so it
 * has to run before update. From then on update starts and stops the children itself, and stop
 * only has to end the one that is current.
 */
#include "engine/action/Sequence.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/PairChain.h"

namespace engine {

namespace {
// Pads a one-action sequence.
class NoAction : public ActionInstant {
public:
    static NoAction* create() {
        auto* action = new NoAction();
        action->autorelease();
        return action;
    }
    NoAction* clone() const override { return create(); }
};
} // namespace

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return chainPairs<Sequence>(actions, [] { return NoAction::create(); });
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    if (!first || !second) {
        return nullptr;
    }
    auto* sequence = new Sequence();
    sequence->initWithTwoActions(first, second);
    sequence->autorelease();
    return sequence;
}

bool Sequence::initWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    // Both pointers are dereferenced here, so neither may be null; createWithTwoActions checks
    // that first.
    ActionInterval::initWithDuration(first->getDuration() + second->getDuration());
    _actions[0] = first;
    _actions[1] = second;
    _instant[0] = dynamic_cast<ActionInstant*>(first) != nullptr;
    _instant[1] = dynamic_cast<ActionInstant*>(second) != nullptr;
    return true;
}

Sequence* Sequence::clone() const {
    FiniteTimeAction* a = _actions[0]->clone();
    FiniteTimeAction* b = _actions[1]->clone();
    return (a && b) ? createWithTwoActions(a, b) : nullptr;
}

Sequence* Sequence::reverse() const {
    // The order is swapped as well as each child reversed: A then B becomes reversed B then
    // reversed A. A child without a reverse makes the whole result null.
    FiniteTimeAction* a = _actions[1]->reverse();
    FiniteTimeAction* b = _actions[0]->reverse();
    return (a && b) ? createWithTwoActions(a, b) : nullptr;
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    const float total = _actions[0]->getDuration() + _actions[1]->getDuration();
    // Durations 1 and 3 give a split of 0.25. Two children of zero length give 0, so t = 0 already
    // belongs to the second one.
    _split = total > 0.0f ? _actions[0]->getDuration() / total : 0.0f;
    _last = -1;
}

void Sequence::stop() {
    if (_last >= 0) {
        _actions[_last]->stop();
    }
    ActionInterval::stop();
}

void Sequence::update(float t) {
    // Hold our own references: a callback inside may stop this sequence.
    RefPtr<Sequence> self(this);
    Node* target = _target;
    int found;
    float localT;
    if (t < _split) {
        found = 0;
        // With a split of 0.25, t = 0.125 gives the first child 0.5, and t = 0.625 gives the
        // second (0.625 - 0.25) / 0.75 = 0.5.
        localT = _split != 0.0f ? t / _split : 1.0f;
    } else {
        found = 1;
        // A split of 1 means the second child has no length: it goes straight to its end, which
        // also avoids dividing by zero.
        localT = _split == 1.0f ? 1.0f : (t - _split) / (1.0f - _split);
    }

    if (found == 1) {
        if (_last == -1) {
            // The first action was skipped over in one frame: run it whole.
            _actions[0]->startWithTarget(target);
            _actions[0]->update(1.0f);
            _actions[0]->stop();
        } else if (_last == 0) {
            _actions[0]->update(1.0f);
            _actions[0]->stop();
        }
    } else if (_last == 1) {
        // Time went backwards (a reversed parent): undo the second action.
        _actions[1]->update(0.0f);
        _actions[1]->stop();
    }

    if (found == _last && _actions[found]->isDone()) {
        return;
    }
    if (found != _last) {
        _actions[found]->startWithTarget(target);
    }
    _last = found;
    // An instant action is done once it has run; do not run it twice.
    if (_instant[found]) {
        if (!_actions[found]->isDone()) {
            _actions[found]->step(0.0f);
        }
        return;
    }
    _actions[found]->update(localT);
}

} // namespace engine
