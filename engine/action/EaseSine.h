/*
 * Easing wrappers with the mildest kind of bend, whose results stay between 0 and 1 for progress
 * in that range.
 */
#pragma once

#include "engine/action/ActionEase.h"

namespace engine {

// Quarter-sine curves.
class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* action);
    EaseSineIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseSineIn() = default;
};

// Starts at full speed and comes to rest at the end, the mirror image of EaseSineIn.
class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);
    EaseSineOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseSineOut() = default;
};

// Uses half a wave instead of a quarter, so the speed is zero at both ends and highest in the
// middle.
class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* action);
    EaseSineInOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseSineInOut() = default;
};

} // namespace engine
