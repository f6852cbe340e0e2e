/*
 * Wraps an interval action and bends its progress with cubic curves that leave the range 0..1 for
 * part of the way. The factories return null for a null action, and clone and reverse return null
 * when the inner action yields no copy or reverse. Reversing pairs the reversed inner action with
 * the mirrored curve, In with Out, while InOut mirrors itself.
 */
#include "engine/action/EaseBack.h"

#include <cmath>

namespace engine {

namespace {
// How far the back curves overshoot (about 10 %).
constexpr float kOvershoot = 1.70158f;
// Enlarges the overshoot for the half-height curves of InOut: 1.70158 * 1.525 is about 2.595,
// which keeps their dip near 10 % too.
constexpr float kInOutOvershootFactor = 1.525f;
} // namespace

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    if (!action) {
        return nullptr;
    }
    auto* ease = new EaseBackIn();
    ease->initWithAction(action);
    ease->autorelease();
    return ease;
}

EaseBackIn* EaseBackIn::clone() const {
    ActionInterval* inner = _inner->clone();
    return inner ? create(inner) : nullptr;
}

ActionEase* EaseBackIn::reverse() const {
    ActionInterval* inner = _inner->reverse();
    return inner ? EaseBackOut::create(inner) : nullptr;
}

float EaseBackIn::ease(float t) const {
    // At t = 0.5 this is 0.25 * (1.351 - 1.702), about -0.088. Returning 1 outright keeps rounding
    // out of the end value.
    return t >= 1.0f ? 1.0f : t * t * ((kOvershoot + 1.0f) * t - kOvershoot);
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    if (!action) {
        return nullptr;
    }
    auto* ease = new EaseBackOut();
    ease->initWithAction(action);
    ease->autorelease();
    return ease;
}

EaseBackOut* EaseBackOut::clone() const {
    ActionInterval* inner = _inner->clone();
    return inner ? create(inner) : nullptr;
}

ActionEase* EaseBackOut::reverse() const {
    ActionInterval* inner = _inner->reverse();
    return inner ? EaseBackIn::create(inner) : nullptr;
}

float EaseBackOut::ease(float t) const {
    // With u = t - 1 the curve equals 1 - In(1 - t), so t = 0.5 gives about 1.088.
    const float u = t - 1.0f;
    return t >= 1.0f ? 1.0f : u * u * ((kOvershoot + 1.0f) * u + kOvershoot) + 1.0f;
}

EaseBackInOut* EaseBackInOut::create(ActionInterval* action) {
    if (!action) {
        return nullptr;
    }
    auto* ease = new EaseBackInOut();
    ease->initWithAction(action);
    ease->autorelease();
    return ease;
}

EaseBackInOut* EaseBackInOut::clone() const {
    ActionInterval* inner = _inner->clone();
    return inner ? create(inner) : nullptr;
}

ActionEase* EaseBackInOut::reverse() const {
    ActionInterval* inner = _inner->reverse();
    return inner ? EaseBackInOut::create(inner) : nullptr;
}

float EaseBackInOut::ease(float t) const {
    const float s = kOvershoot * kInOutOvershootFactor;
    if (t >= 1.0f) {
        return 1.0f;
    }
    float u = t * 2.0f;
    if (u < 1.0f) {
        return 0.5f * (u * u * ((s + 1.0f) * u - s));
    }
    // In the second half u runs from -1 to 0; at t = 0.5 the result is 0.5, where the first half
    // ends.
    u -= 2.0f;
    return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
}

} // namespace engine
