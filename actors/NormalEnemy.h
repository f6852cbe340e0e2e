#pragma once

#include "actors/Actor.h"

#include <string>

// An enemy that a plain walker no level places; only its animation table sets it apart.
class NormalEnemy : public Actor {
public:
    // Null when the engine sprite cannot be set up.
    static NormalEnemy* createActor(const std::string& frame);

    virtual void Hit();

protected:
    NormalEnemy() = default;
};
