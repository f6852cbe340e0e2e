#pragma once

#include "actors/Actor.h"

#include <string>

// An enemy that boss that fires missiles from waypoints; only its animation table sets it apart.
class BrakkEnemy : public Actor {
public:
    // Null when the engine sprite cannot be set up.
    static BrakkEnemy* createActor(const std::string& frame);

    virtual void Hit();

protected:
    BrakkEnemy() = default;
};
