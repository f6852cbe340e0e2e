#pragma once

struct cpArbiter;

namespace engine {

// What a pre-solve callback may change for the current step of a contact.
class PhysicsContactPreSolve {
public:
    explicit PhysicsContactPreSolve(cpArbiter* arbiter) : _arbiter(arbiter) {}

    float getRestitution() const;
    void setRestitution(float restitution);
    float getFriction() const;
    void setFriction(float friction);
    // Keeps the pair apart until it separates, as a false begin would.
    void ignore();

private:
    cpArbiter* _arbiter;
};

} // namespace engine
