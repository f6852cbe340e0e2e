/*
 * Plays an inner action several times by splitting its own progress into equal runs. It starts,
 * updates and stops the inner action itself, and the count of completed runs tells whether one is
 * still open.
 */
#include "engine/action/Repeat.h"

#include <algorithm>
#include <cmath>

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        return nullptr;
    }
    auto* repeat = new Repeat();
    repeat->initWithAction(action, times);
    repeat->autorelease();
    return repeat;
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned times) {
    ActionInterval::initWithDuration(action->getDuration() * static_cast<float>(times));
    _inner = action;
    _times = times;
    return true;
}

Repeat* Repeat::clone() const {
    FiniteTimeAction* inner = _inner->clone();
    return inner ? create(inner, _times) : nullptr;
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* inner = _inner->reverse();
    return inner ? create(inner, _times) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _total = 0;
    if (_times > 0) {
        _inner->startWithTarget(target);
    }
}

void Repeat::stop() {
    // After the last run the inner action has already been stopped in update, so it is not stopped
    // twice.
    if (_total < _times) {
        _inner->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(float t) {
    // The inner action's effects may release this one, and the fields are still read afterwards.
    RefPtr<Repeat> self(this);
    if (_times == 0) {
        return;
    }
    const float runs = t * static_cast<float>(_times);
    // With 3 runs, t = 0.5 gives 1.5, so one run is complete. At the end the full count is taken
    // directly, free of rounding.
    const unsigned completed =
        t >= 1.0f ? _times : std::min(_times, static_cast<unsigned>(std::floor(runs)));
    // Finish every run that ended since the last frame, each exactly at its end.
    while (_total < completed) {
        _inner->update(1.0f);
        _inner->stop();
        ++_total;
        if (_total < _times) {
            _inner->startWithTarget(_originalTarget);
        }
    }
    if (_total < _times) {
        // What is left is the progress within the open run: 1.5 - 1 = 0.5.
        _inner->update(runs - static_cast<float>(_total));
    }
}

} // namespace engine
