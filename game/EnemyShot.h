#pragma once

#include "game/ActorPass.h"

class Actor;
struct LevelContext;

// The projectiles of the four throwers (Pomfo, Balance, Korrel, Dulvo): one row each with the
// projectile's frames, the thrower's throw slot, spawn offsets, velocity, body radius and the
// delay before it shows.
namespace EnemyShot {

// Whether enemies of this record type throw a projectile of their own.
bool throws(int recordType);

// Throws at the steered angle (radians) from an enemy looking left (or right, mirrored).
// Adds the projectile to the map, so the pass ends; Continue when the type has no row or the
// projectile cannot be made.
PassStep throwFrom(LevelContext& level, Actor& thrower, double angle, bool looksLeft);

// The throw slot an aimed thrower uses for a steered angle: up above 30 degrees, down below
// -30, straight between.
int aimedSlot(double angle);

} // namespace EnemyShot
