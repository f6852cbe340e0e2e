#pragma once

#include "actors/Actor.h"

#include <string>

// An enemy that walks its path and raises the alarm when its shot is due; only its animation table
// sets it apart.
class PlinnaEnemy : public Actor {
public:
    static PlinnaEnemy* createActor(const std::string& frame);

    virtual void Hit();

protected:
    PlinnaEnemy() = default;
};
