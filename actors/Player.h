#pragma once

#include "actors/Actor.h"

#include <string>

// The hero: an actor of kind 0 whose slots hold one complete look (costume).
class Player : public Actor {
public:
    static constexpr int kLookDefault = 41;
    static constexpr int kLookSport = 42;
    static constexpr int kLookTrendy = 43;
    static constexpr int kLookViking = 44;
    static constexpr int kLookStar = 45;

    static Player* createActor(int look);

    // Stores the look in the shared services and swaps the whole animation set.
    void changeAnims(int look);
    // The frame prefix a look is shown with; unknown looks show the default one.
    static const char* prefixForLook(int look);

    virtual void Hit();

protected:
    Player() = default;
};
