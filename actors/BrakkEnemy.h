#pragma once

#include "actors/Actor.h"

#include <string>

// A boss that fires missiles from waypoints; only its animation table sets it apart.
class BrakkEnemy : public Actor {
public:
    static BrakkEnemy* createActor(const std::string& frame);

    virtual void Hit();

protected:
    BrakkEnemy() = default;
};
