#pragma once

#include "engine/core/Vec2.h"

struct cpArbiter;

namespace engine {

// What the solver did to a contact in the current step.
class PhysicsContactPostSolve {
public:
    explicit PhysicsContactPostSolve(cpArbiter* arbiter) : _arbiter(arbiter) {}

    float getRestitution() const;
    float getFriction() const;
    Vec2 getTotalImpulse() const;

private:
    cpArbiter* _arbiter;
};

} // namespace engine
