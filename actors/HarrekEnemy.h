#pragma once

#include "actors/Actor.h"

#include <string>

// An enemy that boss that throws cookie volleys; only its animation table sets it apart.
class HarrekEnemy : public Actor {
public:
    // Null when the engine sprite cannot be set up.
    static HarrekEnemy* createActor(const std::string& frame);

    virtual void Hit();

protected:
    HarrekEnemy() = default;
};
