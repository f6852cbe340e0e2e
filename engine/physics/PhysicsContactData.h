#pragma once

#include "engine/core/Vec2.h"

namespace engine {

// Where two shapes touch, in scene coordinates.
struct PhysicsContactData {
    static constexpr int POINT_MAX = 2;
    Vec2 points[POINT_MAX];
    int count = 0;
    // Points from shape A towards shape B.
    Vec2 normal;
};

} // namespace engine
