#pragma once

#include "Studio.h"

namespace artgen {

// The five looks of the hero, in the order of their look numbers 41..45.
enum class HeroLook { Plain, Sport, Trendy, Viking, Star };

struct HeroPose {
    double legSwing = 0;    // radians, front leg forward when positive
    double armSwing = 0;    // radians
    double armsUp = 0;      // 0 arms down .. 1 arms straight up
    double frontArmUp = -1; // the front arm alone, when not negative (waving)
    double crouch = 0;      // 0 .. 1 knees bent
    double bob = 0;         // pixels up
    double lean = 0;        // radians, forward
    double mouth = 0;       // 0 smile, 1 open, -1 sad
    bool eyesClosed = false;
};

// Draws the hero facing right with his feet at (x, y) (canvas pixels), 112 px tall at scale 1.
void drawHero(Canvas& c, double x, double y, double scale, HeroLook look, const HeroPose& pose);

// Every hero frame of every look.
void paintHeroFrames(Studio& studio);

} // namespace artgen
