/*
 * Remaps the progress of a wrapped interval action with a power whose exponent comes from a rate
 * given at creation. Clone and reverse pass that rate on unchanged and return null if the inner
 * action has no copy or reverse. A reversed In becomes an Out and the other way round, while InOut
 * stays InOut.
 */
#include "engine/action/EaseRate.h"

#include <cmath>

namespace engine {

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    if (!action) {
        return nullptr;
    }
    auto* ease = new EaseIn();
    ease->initWithAction(action, rate);
    ease->autorelease();
    return ease;
}

EaseIn* EaseIn::clone() const {
    ActionInterval* inner = _inner->clone();
    return inner ? create(inner, _rate) : nullptr;
}

ActionEase* EaseIn::reverse() const {
    ActionInterval* inner = _inner->reverse();
    return inner ? EaseOut::create(inner, _rate) : nullptr;
}

float EaseIn::ease(float t) const {
    // With rate 2, t = 0.5 gives 0.25; a rate of 1 leaves the progress linear.
    return std::pow(t, _rate);
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    if (!action) {
        return nullptr;
    }
    auto* ease = new EaseOut();
    ease->initWithAction(action, rate);
    ease->autorelease();
    return ease;
}

EaseOut* EaseOut::clone() const {
    ActionInterval* inner = _inner->clone();
    return inner ? create(inner, _rate) : nullptr;
}

ActionEase* EaseOut::reverse() const {
    ActionInterval* inner = _inner->reverse();
    return inner ? EaseIn::create(inner, _rate) : nullptr;
}

float EaseOut::ease(float t) const {
    // The inverse function of EaseIn for the same rate: with rate 2, 0.25 becomes 0.5.
    return std::pow(t, 1.0f / _rate);
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    if (!action) {
        return nullptr;
    }
    auto* ease = new EaseInOut();
    ease->initWithAction(action, rate);
    ease->autorelease();
    return ease;
}

EaseInOut* EaseInOut::clone() const {
    ActionInterval* inner = _inner->clone();
    return inner ? create(inner, _rate) : nullptr;
}

ActionEase* EaseInOut::reverse() const {
    ActionInterval* inner = _inner->reverse();
    return inner ? EaseInOut::create(inner, _rate) : nullptr;
}

float EaseInOut::ease(float t) const {
    // Doubling t lets each half use a full 0..1 power curve at half height. With rate 2, t = 0.25
    // gives 0.5 * 0.25 = 0.125.
    const float u = t * 2.0f;
    if (u < 1.0f) {
        return 0.5f * std::pow(u, _rate);
    }
    // The first half turned about the point (0.5, 0.5): t = 0.75 with rate 2 gives 0.875.
    return 1.0f - 0.5f * std::pow(2.0f - u, _rate);
}

} // namespace engine
