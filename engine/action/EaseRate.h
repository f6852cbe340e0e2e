/*
 * Easing wrappers that share a rate kept in their base class, where a rate further from 1 bends
 * the curve more.
 */
#pragma once

#include "engine/action/ActionEase.h"

namespace engine {

// Power curves t^rate and their mirror images.
class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    EaseIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseIn() = default;
};

// Uses the exponent 1 / rate, so a rate above 1 makes the start fast and the end slow.
class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseOut() = default;
};

class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    EaseInOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseInOut() = default;
};

} // namespace engine
