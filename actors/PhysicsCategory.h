#pragma once

// Physics category bits, one table for the whole game; every mask is built from them.
namespace PhysicsCategory {
enum : int {
    Hero = 1,
    Floor = 2,
    Wall = 4,
    Deadly = 8,
    Platform = 16,
    RecordActor = 32,
    Border = 64,
    Projectile = 128,
    Conveyor = 256,
};

// The hero meets everything but himself.
inline constexpr int kHeroMask =
    Floor | Wall | Deadly | Platform | RecordActor | Border | Projectile | Conveyor;
// Floors and walls stop the hero and enemy projectiles.
inline constexpr int kTerrainMask = Hero | Projectile;
// Projectiles hit the hero and fall onto floors and walls.
inline constexpr int kProjectileMask = Hero | Floor | Wall;
// Everything else a level holds meets only the hero.
inline constexpr int kHeroOnlyMask = Hero;

static_assert(kHeroMask == 510 && kTerrainMask == 129 && kProjectileMask == 7);
} // namespace PhysicsCategory
