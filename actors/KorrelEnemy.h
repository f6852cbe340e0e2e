#pragma once

#include "actors/Actor.h"

#include <string>

// An enemy that walks its path and throws aimed shots; only its animation table sets it apart.
class KorrelEnemy : public Actor {
public:
    static KorrelEnemy* createActor(const std::string& frame);

    virtual void Hit();

protected:
    KorrelEnemy() = default;
};
