#pragma once

#include "actors/Actor.h"

#include <string>

// An enemy that walks its path, stunned at each end; only its animation table sets it apart.
class GooseEnemy : public Actor {
public:
    static GooseEnemy* createActor(const std::string& frame);

    virtual void Hit();

protected:
    GooseEnemy() = default;
};
