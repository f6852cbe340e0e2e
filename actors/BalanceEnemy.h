#pragma once

#include "actors/Actor.h"

#include <string>

// An enemy that walks its path and throws aimed balls; only its animation table sets it apart.
class BalanceEnemy : public Actor {
public:
    static BalanceEnemy* createActor(const std::string& frame);

    virtual void Hit();

protected:
    BalanceEnemy() = default;
};
