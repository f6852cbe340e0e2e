#pragma once

#include "engine/core/Vec2.h"

#include <cstdint>
#include <string>
#include <unordered_map>

class GameScene;

namespace engine {
class Node;
}

// What must hold of a level under any input, checked after every frame of a soak:
// - the hero never stays sunk into a floor, a wall or a platform;
// - he never stays in one place while the keys push him and nothing is in his way;
// - nothing of the level leaves the map for good.
// The level is read, never changed.
class LevelInvariants {
public:
    static constexpr float kFewPixels = 6.0f;     // overlap allowed, map pixels
    static constexpr double kSunkSeconds = 0.5;   // longest time sunk in
    static constexpr double kStuckSeconds = 5.0;  // longest time pushed and not moving
    static constexpr float kStuckDistance = 4.0f; // map pixels that count as not moving
    static constexpr double kGoneSeconds = 30.0;  // longest time outside the map
    static constexpr float kMapMargin = 320.0f;   // map pixels beyond the map still inside

    // The first broken rule after this frame, named with what broke it; empty while all hold.
    // Only the first failure is reported.
    std::string check(double dt);

private:
    struct Box {
        float minX, minY, maxX, maxY;
    };
    static GameScene* runningLevel();
    static bool bodyBox(const engine::Node& node, Box& out);
    std::string checkSunk(GameScene& level, const Box& hero, double dt);
    std::string checkStuck(GameScene& level, const Box& hero, double dt);
    std::string checkGone(GameScene& level, double dt);

    const GameScene* level_ = nullptr;
    double sunkFor_ = 0.0;
    double stuckFor_ = 0.0;
    engine::Vec2 stuckAt_;
    std::unordered_map<const engine::Node*, double> outsideFor_;
    bool failed_ = false;
};
