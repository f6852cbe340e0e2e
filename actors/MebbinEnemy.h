#pragma once

#include "actors/Actor.h"

#include <string>

// A boss that runs at the hero; only its animation table sets it apart.
class MebbinEnemy : public Actor {
public:
    static MebbinEnemy* createActor(const std::string& frame);

    virtual void Hit();

protected:
    MebbinEnemy() = default;
};
