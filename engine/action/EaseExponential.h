/*
 * Easing wrappers based on powers of two, with 0 and 1 returned exactly at the ends although the
 * bare formulas only come close to them.
 */
#pragma once

#include "engine/action/ActionEase.h"

namespace engine {

// Exponential curves: 2^(10(t-1)) and its mirror images.
class EaseExponentialIn : public ActionEase {
public:
    static EaseExponentialIn* create(ActionInterval* action);
    EaseExponentialIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseExponentialIn() = default;
};

// Starts fast and slows towards the end: halfway through the time it has covered about 97 % of the
// way.
class EaseExponentialOut : public ActionEase {
public:
    static EaseExponentialOut* create(ActionInterval* action);
    EaseExponentialOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseExponentialOut() = default;
};

// Slow at both ends and fastest around t = 0.5, so its reverse keeps the same curve.
class EaseExponentialInOut : public ActionEase {
public:
    static EaseExponentialInOut* create(ActionInterval* action);
    EaseExponentialInOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseExponentialInOut() = default;
};

} // namespace engine
