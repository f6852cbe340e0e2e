#pragma once

#include "actors/Actor.h"

#include <string>

// A plain walker that no level places; only its animation table sets it apart.
class NormalEnemy : public Actor {
public:
    static NormalEnemy* createActor(const std::string& frame);

    virtual void Hit();

protected:
    NormalEnemy() = default;
};
