#pragma once

#include "Canvas.h"

namespace artgen {

// A cartoon creature built from a few parts; every enemy is one of these with its own
// colours, body shape and extras.
struct CritterLook {
    enum class Body { Blob, Bird, Boar, Tall, Round, Rider };
    Body body = Body::Blob;
    Rgb skin = hex(0x66cc44);
    Rgb belly = hex(0xd8f5a0);
    Rgb accent = hex(0xffcc00);
    int legs = 2;
    bool horns = false;
    bool ears = false;
    bool beak = false;
    bool snout = false;
    bool tusks = false;
    bool hat = false;      // peaked cap
    bool witchHat = false; // pointed hat
    bool crown = false;
    bool antennae = false;
    bool spikes = false;
    bool arms = false;
    bool tail = false;
    bool bigEyes = false;
    bool stripes = false; // bands across a round body
};

struct CritterPose {
    double walk = 0;   // 0..1 step cycle
    double squash = 0; // 0..1 flattened (death)
    double alpha = 1;  // fading
    bool dead = false; // crossed eyes
    double stun = -1;  // >= 0: dizzy stars turning at this phase
    double mouth = 0;  // 0 closed .. 1 wide open
    double arm = 0;    // 0 down .. 1 raised to throw
    double aim = 0;    // -1 down, 0 ahead, 1 up
    double alarm = 0;  // 0 none .. 1 alarm mark fully shown
    double spin = 0;   // radians, the whole figure turns
    double flash = 0;  // 0..1 lighter colours (hit)
    double jump = 0;   // pixels lifted
};

// Draws the creature facing left, filling the box from (x0, top) to (x1, feet) in canvas
// pixels, its feet on the bottom edge.
void drawCritter(Canvas& c, double x0, double top, double x1, double feet, const CritterLook& look,
                 const CritterPose& pose);

} // namespace artgen
