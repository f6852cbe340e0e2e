/*
 * Three easing wrappers whose ease() results can fall below 0 or rise above 1, so the wrapped
 * action must cope with progress outside that range.
 */
#pragma once

#include "engine/action/ActionEase.h"

namespace engine {

// Curves that overshoot backwards before or after the move.
class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);
    EaseBackIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseBackIn() = default;
};

// Passes 1 and then settles back on it, as the mirror image of EaseBackIn.
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    EaseBackOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseBackOut() = default;
};

// Dips below 0 in the first half and passes 1 in the second; the curve is its own mirror image.
class EaseBackInOut : public ActionEase {
public:
    static EaseBackInOut* create(ActionInterval* action);
    EaseBackInOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseBackInOut() = default;
};

} // namespace engine
