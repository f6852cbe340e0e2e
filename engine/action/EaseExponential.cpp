/*
 * Remaps the progress of a wrapped interval action with powers of two, so that the speed changes
 * steeply near one end or around the middle. The factories turn a null action into a null result,
 * which clone and reverse also give when the inner action has no copy or reverse. In and Out are
 * reverses of each other, and InOut reverses to its own kind.
 */
#include "engine/action/EaseExponential.h"

#include <cmath>

namespace engine {

namespace {} // namespace

EaseExponentialIn* EaseExponentialIn::create(ActionInterval* action) {
    if (!action) {
        return nullptr;
    }
    auto* ease = new EaseExponentialIn();
    ease->initWithAction(action);
    ease->autorelease();
    return ease;
}

EaseExponentialIn* EaseExponentialIn::clone() const {
    ActionInterval* inner = _inner->clone();
    return inner ? create(inner) : nullptr;
}

ActionEase* EaseExponentialIn::reverse() const {
    ActionInterval* inner = _inner->reverse();
    return inner ? EaseExponentialOut::create(inner) : nullptr;
}

float EaseExponentialIn::ease(float t) const {
    // The power never reaches 0: at t = 0 it would be 2^-10, about 0.001, so the start is set by
    // hand. Halfway it is 2^-5, or 0.03125.
    return t <= 0.0f ? 0.0f : (t >= 1.0f ? 1.0f : std::pow(2.0f, 10.0f * (t - 1.0f)));
}

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action) {
    if (!action) {
        return nullptr;
    }
    auto* ease = new EaseExponentialOut();
    ease->initWithAction(action);
    ease->autorelease();
    return ease;
}

EaseExponentialOut* EaseExponentialOut::clone() const {
    ActionInterval* inner = _inner->clone();
    return inner ? create(inner) : nullptr;
}

ActionEase* EaseExponentialOut::reverse() const {
    ActionInterval* inner = _inner->reverse();
    return inner ? EaseExponentialIn::create(inner) : nullptr;
}

float EaseExponentialOut::ease(float t) const {
    // Here the end needs the exact value, because 1 - 2^-10 would stop at about 0.999.
    return t >= 1.0f ? 1.0f : (t <= 0.0f ? 0.0f : 1.0f - std::pow(2.0f, -10.0f * t));
}

EaseExponentialInOut* EaseExponentialInOut::create(ActionInterval* action) {
    if (!action) {
        return nullptr;
    }
    auto* ease = new EaseExponentialInOut();
    ease->initWithAction(action);
    ease->autorelease();
    return ease;
}

EaseExponentialInOut* EaseExponentialInOut::clone() const {
    ActionInterval* inner = _inner->clone();
    return inner ? create(inner) : nullptr;
}

ActionEase* EaseExponentialInOut::reverse() const {
    ActionInterval* inner = _inner->reverse();
    return inner ? EaseExponentialInOut::create(inner) : nullptr;
}

float EaseExponentialInOut::ease(float t) const {
    // Both ends are fixed first, as the two halves below miss 0 and 1 by about 0.0005.
    if (t <= 0.0f || t >= 1.0f) {
        return t <= 0.0f ? 0.0f : 1.0f;
    }
    if (t < 0.5f) {
        // A half-size In curve: t = 0.25 gives 0.5 * 2^-5, about 0.016.
        return 0.5f * std::pow(2.0f, 10.0f * (2.0f * t - 1.0f));
    }
    // A half-size Out curve that starts at 0.5, where the first half ends; t = 0.75 gives about
    // 0.984.
    return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (2.0f * t - 1.0f)));
}

} // namespace engine
