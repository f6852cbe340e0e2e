/*
 * Holds a callable and runs it when the action updates, with clones built from the same stored
 * callable.
 */
#pragma once

#include "engine/action/ActionInstant.h"

#include <functional>

namespace engine {

// Calls a function.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    CallFunc* clone() const override;
    void update(float t) override;

protected:
    CallFunc() = default;

    std::function<void()> _function;
};

} // namespace engine
