#pragma once

#include "actors/Actor.h"

#include <string>

// An enemy that throws projectiles straight ahead; only its animation table sets it apart.
class PomfoEnemy : public Actor {
public:
    static PomfoEnemy* createActor(const std::string& frame);

    virtual void Hit();

protected:
    PomfoEnemy() = default;
};
