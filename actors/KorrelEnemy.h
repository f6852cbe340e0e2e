#pragma once

#include "actors/Actor.h"

#include <string>

// An enemy that walks its path and throws aimed shots; only its animation table sets it apart.
class KorrelEnemy : public Actor {
public:
    // Null when the engine sprite cannot be set up.
    static KorrelEnemy* createActor(const std::string& frame);

    virtual void Hit();

protected:
    KorrelEnemy() = default;
};
