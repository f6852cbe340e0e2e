/*
 * Produces the level's geometry and motion from fixed formulas with no randomness, so every caller
 * gets identical data. makeLevelLayout() fills in the boxes, movers, circles and hero placement,
 * and heroOutline() turns a size into polygon vertices. moverPosition() derives a mover's place
 * from its layout entry and the time alone, so no state is carried between frames.
 */
#include "bench/engine_physics/LevelLayout.h"

#include <cmath>

namespace bench {

namespace {
constexpr float kTile = 64.0f;
constexpr int kSections = 100;
constexpr float kSectionWidth = 3 * kTile;
constexpr float kGroundHeight = 0.65f * kTile;
constexpr float kTwoPi = 6.2831853f;
} // namespace

LevelLayout makeLevelLayout() {
    LevelLayout l;
    l.groundTop = kGroundHeight;
    // 100 ground floors, 150 upper floors, 100 walls, 25 deadly strips and 25 conveyors.
    for (int i = 0; i < kSections; ++i) {
        const float x0 = i * kSectionWidth;
        l.terrain.push_back({x0, 0.0f, kSectionWidth, kGroundHeight, kFloor, 129});
        // (i * 7) % 5 runs 0, 2, 4, 1, 3, so the upper floors sit at 192, 320, 448, 256 and 384
        // before the pattern repeats.
        const float upper = kTile * static_cast<float>(3 + (i * 7) % 5);
        l.terrain.push_back({x0 + 16.0f, upper, 2 * kTile, 0.9f * kTile, kFloor, 129});
        if (i % 2 == 0) {
            l.terrain.push_back(
                {x0 + 96.0f, upper + 2.5f * kTile, kTile, 0.65f * kTile, kFloor, 129});
        }
        l.terrain.push_back({x0 + kSectionWidth - 32.0f, upper + 0.9f * kTile, 32.0f,
                             kTile * static_cast<float>(2 + i % 3), kWall, 129});
        if (i % 4 == 0) {
            l.terrain.push_back(
                {x0 + 40.0f, 0.4f * kTile + kGroundHeight, kTile, 0.2f * kTile, kDeadly, 1});
        } else if (i % 4 == 2) {
            l.terrain.push_back(
                {x0 + 60.0f, 0.6f * kTile + upper, kTile, 0.2f * kTile, kConveyor, 1});
        }
    }
    // 30 patrolling enemies on the ground and 30 platforms in the air.
    for (int i = 0; i < 30; ++i) {
        const float x = 320.0f + i * 640.0f;
        l.movers.push_back(
            {x, kGroundHeight + 45.0f, 60.0f, 90.0f, 150.0f, 0.0f, 4.0f, 0.37f * i, kActor});
        const bool vertical = i % 2 == 1;
        l.movers.push_back({x + 320.0f, kGroundHeight + 2.2f * kTile, 115.0f, 18.0f,
                            vertical ? 0.0f : 120.0f, vertical ? 60.0f : 0.0f, 5.0f, 0.23f * i,
                            kPlatform});
    }
    l.heroW = 100.0f;
    l.heroH = 150.0f;
    l.heroX = 2600.0f;
    l.heroY = kGroundHeight + 120.0f;
    for (int i = 0; i < 10; ++i) {
        l.circles.push_back({2300.0f + i * 70.0f, 300.0f + 20.0f * (i % 3), 12.0f});
    }
    return l;
}

std::vector<float> heroOutline(float w, float h) {
    const float ox = -0.35f * w;
    const float oy = -0.25f * h;
    // Fractions of the hero's size, later shifted by (ox, oy). For 100 x 150 the first vertex is x
    // = 15 - 35 = -20 and y = 7.5 - 37.5 = -30.
    const float pts[6][2] = {{0.15f, 0.05f},  {0.225f, 0.3f},  {0.125f, 0.75f},
                             {-0.05f, 0.75f}, {-0.125f, 0.3f}, {-0.025f, 0.05f}};
    std::vector<float> out;
    for (const auto& p : pts) {
        out.push_back(p[0] * w + ox);
        out.push_back(p[1] * h + oy);
    }
    return out;
}

void moverPosition(const MovingBox& m, float t, float& x, float& y) {
    // The period must not be zero. A mover with rangeX 120, period 5 and phase 0 starts at its
    // rest position and is 120 to the right after 1.25 seconds.
    const float s = std::sin(kTwoPi * t / m.periodSeconds + m.phase);
    x = m.x + m.rangeX * s;
    y = m.y + m.rangeY * s;
}

} // namespace bench
