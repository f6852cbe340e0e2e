#pragma once

#include "actors/Actor.h"

#include <string>

// A walker that no level places; only its animation table sets it apart.
class InvicibleEnemy : public Actor {
public:
    static InvicibleEnemy* createActor(const std::string& frame);

    virtual void Hit();

protected:
    InvicibleEnemy() = default;
};
