#pragma once

#include <cstdint>
#include <vector>

// A level-like world shared by the engine benchmark and its hand-written Chipmunk baseline, so
// that both step the same geometry. Coordinates are map pixels, origin bottom-left, y up; the
// map is drawn at kMapScale, and the baseline works directly in those scaled units.
namespace bench {

constexpr float kMapScale = 0.8f;
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kSubsteps = 8;
constexpr float kGravityY = -784.0f;

// The game's category bits.
constexpr uint32_t kHero = 1;
constexpr uint32_t kFloor = 2;
constexpr uint32_t kWall = 4;
constexpr uint32_t kDeadly = 8;
constexpr uint32_t kPlatform = 16;
constexpr uint32_t kActor = 32;
constexpr uint32_t kProjectile = 128;
constexpr uint32_t kConveyor = 256;

struct TerrainBox {
    float x, y, w, h; // lower-left corner and size
    uint32_t category;
    uint32_t mask;
};

// A kinematic box that moves on its own along a sine path around (x, y).
struct MovingBox {
    float x, y, w, h; // centre at rest and size
    float rangeX, rangeY;
    float periodSeconds;
    float phase;
    uint32_t category;
};

struct Circle {
    float x, y, radius;
};

struct LevelLayout {
    std::vector<TerrainBox> terrain;
    std::vector<MovingBox> movers;
    std::vector<Circle> circles;
    float heroX, heroY, heroW, heroH;
    float groundTop;
};

LevelLayout makeLevelLayout();

// The hero's six-vertex outline around its body centre (w x h content size).
std::vector<float> heroOutline(float w, float h);

// Where a mover's centre is at time t (map pixels).
void moverPosition(const MovingBox& m, float t, float& x, float& y);

// The scripted input shared by both runs: walk back and forth, jump now and then, and kick
// the circles up again from time to time.
struct Script {
    static constexpr float kRunSpeed = 184.32f;
    static constexpr float kJumpSpeed = 518.4f;
    static constexpr int kTurnFrames = 150;
    static constexpr int kJumpFrames = 50;
    static constexpr int kKickFrames = 120;

    static float runVelocity(long frame) {
        return (frame / kTurnFrames) % 2 == 0 ? kRunSpeed : -kRunSpeed;
    }
    static bool wantsJump(long frame) { return frame % kJumpFrames == 0; }
    static bool kicksCircles(long frame) { return frame % kKickFrames == 0; }
};

} // namespace bench
