#pragma once

#include "actors/Actor.h"

#include <string>

// An enemy that walks its path; takes three stomps; only its animation table sets it apart.
class TuffleEnemy : public Actor {
public:
    static TuffleEnemy* createActor(const std::string& frame);

    virtual void Hit();

protected:
    TuffleEnemy() = default;
};
