#pragma once

#include "actors/Actor.h"

#include <string>

// An enemy that walks its path; all but unstompable; only its animation table sets it apart.
class PolicemanEnemy : public Actor {
public:
    static PolicemanEnemy* createActor(const std::string& frame);

    virtual void Hit();

protected:
    PolicemanEnemy() = default;
};
