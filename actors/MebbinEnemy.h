#pragma once

#include "actors/Actor.h"

#include <string>

// An enemy that boss that runs at the hero; only its animation table sets it apart.
class MebbinEnemy : public Actor {
public:
    // Null when the engine sprite cannot be set up.
    static MebbinEnemy* createActor(const std::string& frame);

    virtual void Hit();

protected:
    MebbinEnemy() = default;
};
