/*
 * Forwards what a contact listener reads or changes during pre-solve and post-solve to the
 * Chipmunk arbiter the wrapper was built on, narrowing Chipmunk's results to float.
 */
#include "engine/physics/PhysicsContactPostSolve.h"
#include "engine/physics/PhysicsContactPreSolve.h"

#include <chipmunk/chipmunk.h>

namespace engine {

float PhysicsContactPreSolve::getRestitution() const {
    return static_cast<float>(cpArbiterGetRestitution(_arbiter));
}

void PhysicsContactPreSolve::setRestitution(float restitution) {
    cpArbiterSetRestitution(_arbiter, restitution);
}

float PhysicsContactPreSolve::getFriction() const {
    return static_cast<float>(cpArbiterGetFriction(_arbiter));
}

void PhysicsContactPreSolve::setFriction(float friction) {
    cpArbiterSetFriction(_arbiter, friction);
}

void PhysicsContactPreSolve::ignore() {
    cpArbiterIgnore(_arbiter);
}

float PhysicsContactPostSolve::getRestitution() const {
    return static_cast<float>(cpArbiterGetRestitution(_arbiter));
}

float PhysicsContactPostSolve::getFriction() const {
    return static_cast<float>(cpArbiterGetFriction(_arbiter));
}

// The sum covers friction as well as the normal impulse. It is a vector, not a position, so it
// needs no shift by the world's frame origin.
Vec2 PhysicsContactPostSolve::getTotalImpulse() const {
    const cpVect j = cpArbiterTotalImpulse(_arbiter);
    return {static_cast<float>(j.x), static_cast<float>(j.y)};
}

} // namespace engine
