#pragma once

#include "actors/Actor.h"

#include <string>

// An enemy that walks its path and raises the alarm; only its animation table sets it apart.
class WyssaEnemy : public Actor {
public:
    static WyssaEnemy* createActor(const std::string& frame);

    virtual void Hit();

protected:
    WyssaEnemy() = default;
};
