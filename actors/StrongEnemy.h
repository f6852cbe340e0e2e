#pragma once

#include "actors/Actor.h"

#include <string>

// A sturdier walker that no level places; only its animation table sets it apart.
class StrongEnemy : public Actor {
public:
    static StrongEnemy* createActor(const std::string& frame);

    virtual void Hit();

protected:
    StrongEnemy() = default;
};
