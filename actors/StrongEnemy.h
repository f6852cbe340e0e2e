#pragma once

#include "actors/Actor.h"

#include <string>

// An enemy that a sturdier walker no level places; only its animation table sets it apart.
class StrongEnemy : public Actor {
public:
    // Null when the engine sprite cannot be set up.
    static StrongEnemy* createActor(const std::string& frame);

    virtual void Hit();

protected:
    StrongEnemy() = default;
};
