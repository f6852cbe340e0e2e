#pragma once

#include "actors/Actor.h"

#include <string>

// An enemy that walks its path and puffs smoke; only its animation table sets it apart.
class DulvoEnemy : public Actor {
public:
    static DulvoEnemy* createActor(const std::string& frame);

    virtual void Hit();

protected:
    DulvoEnemy() = default;
};
