#pragma once

#include "engine/core/Vec2.h"

#include <vector>

namespace engine {
class TMXTiledMap;
} // namespace engine

class Actor;
class Player;

// What the actors' behaviours see of the level: the map they live in, the hero, the platform
// carrying him with the riding state, the bosses' path points and whether enemies may shoot.
// Only the carrier is written (a fragile platform drops the hero); the rest is read.
struct LevelContext {
    engine::TMXTiledMap* map = nullptr;
    Player* player = nullptr;
    Actor*& carrier;
    const std::vector<engine::Vec2>& waypoints;
    bool fireEnabled = false;
    double detachTime = 0.0; // seconds, wall clock
    engine::Vec2 carrierOffset;
};
