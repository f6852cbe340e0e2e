/*
 * Remaps the progress of a wrapped interval action with parts of a sine or cosine wave, which
 * gives a gentle change of speed. A null action gives a null wrapper, and clone and reverse return
 * null if the inner action cannot supply its part. Reversing swaps In and Out around the reversed
 * inner action; InOut is symmetric and keeps its type.
 */
#include "engine/action/EaseSine.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHalfPi = kPi / 2.0f;
} // namespace

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    if (!action) {
        return nullptr;
    }
    auto* ease = new EaseSineIn();
    ease->initWithAction(action);
    ease->autorelease();
    return ease;
}

EaseSineIn* EaseSineIn::clone() const {
    ActionInterval* inner = _inner->clone();
    return inner ? create(inner) : nullptr;
}

ActionEase* EaseSineIn::reverse() const {
    ActionInterval* inner = _inner->reverse();
    return inner ? EaseSineOut::create(inner) : nullptr;
}

float EaseSineIn::ease(float t) const {
    // The float cosine of a quarter turn is not exactly 0, so the end is returned as 1 directly.
    // Halfway the result is about 0.293.
    return t >= 1.0f ? 1.0f : 1.0f - std::cos(t * kHalfPi);
}

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    if (!action) {
        return nullptr;
    }
    auto* ease = new EaseSineOut();
    ease->initWithAction(action);
    ease->autorelease();
    return ease;
}

EaseSineOut* EaseSineOut::clone() const {
    ActionInterval* inner = _inner->clone();
    return inner ? create(inner) : nullptr;
}

ActionEase* EaseSineOut::reverse() const {
    ActionInterval* inner = _inner->reverse();
    return inner ? EaseSineIn::create(inner) : nullptr;
}

float EaseSineOut::ease(float t) const {
    // Equals 1 - In(1 - t): at t = 0.5 it is about 0.707, which is 1 - 0.293.
    return t >= 1.0f ? 1.0f : std::sin(t * kHalfPi);
}

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
    if (!action) {
        return nullptr;
    }
    auto* ease = new EaseSineInOut();
    ease->initWithAction(action);
    ease->autorelease();
    return ease;
}

EaseSineInOut* EaseSineInOut::clone() const {
    ActionInterval* inner = _inner->clone();
    return inner ? create(inner) : nullptr;
}

ActionEase* EaseSineInOut::reverse() const {
    ActionInterval* inner = _inner->reverse();
    return inner ? EaseSineInOut::create(inner) : nullptr;
}

float EaseSineInOut::ease(float t) const {
    // Half a cosine wave, flipped and scaled to 0..1: t = 0.25 gives -0.5 * (0.707 - 1), about
    // 0.146.
    return t >= 1.0f ? 1.0f : -0.5f * (std::cos(kPi * t) - 1.0f);
}

} // namespace engine
