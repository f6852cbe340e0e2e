#pragma once

#include "actors/Actor.h"

#include <string>

// An enemy that a walker no level places; only its animation table sets it apart.
class InvicibleEnemy : public Actor {
public:
    // Null when the engine sprite cannot be set up.
    static InvicibleEnemy* createActor(const std::string& frame);

    virtual void Hit();

protected:
    InvicibleEnemy() = default;
};
