#pragma once

#include "actors/Actor.h"

#include <string>

// A boss that throws cookie volleys; only its animation table sets it apart.
class HarrekEnemy : public Actor {
public:
    static HarrekEnemy* createActor(const std::string& frame);

    virtual void Hit();

protected:
    HarrekEnemy() = default;
};
