#pragma once

#include "actors/Actor.h"

#include <string>

// An enemy that walks its path; only its animation table sets it apart.
class FrogEnemy : public Actor {
public:
    static FrogEnemy* createActor(const std::string& frame);

    virtual void Hit();

protected:
    FrogEnemy() = default;
};
