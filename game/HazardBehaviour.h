#pragma once

#include "game/ActorPass.h"

class Actor;

// The falling block's phases, held in its `active`.
namespace FallingBlockPhase {
enum : int {
    Landed = -1, // at B for good
    Waiting = 0, // for the hero below (the scene's trigger)
    Shaking = 1,
    Falling = 2,
};
} // namespace FallingBlockPhase

// The stamping ball's phases, held in its `phase`, each lasting `cycleTime` ticks.
namespace StampingPhase {
enum : int {
    Wait = 0,
    Shake = 1,
    Stroke = 2, // down, fast
    Return = 3, // back up, slowly
};
} // namespace StampingPhase

// The jumping hazard's phases, held in its `phase`: what its next switch does.
namespace JumpingPhase {
enum : int {
    Throw = 0,
    SetDown = 1,
};
} // namespace JumpingPhase

// The hazards: spikes and bamboo walls that draw in and come out (kind 14), the falling block's
// shake, fall and rest (16), the jumping hazard's throws (17), the stamping ball's four phases
// (18) and the spiked ball on its track (19).
class HazardBehaviour {
public:
    static constexpr float kFastTicksPerSecond = 300.0f; // the falling block, the ball's stroke
    static constexpr int kShake = 3;                     // map pixels to either side
    static constexpr float kShadowLift = 65.0f;          // map pixels: the ball's shadow
    static constexpr float kStrokeExtra = 96.0f;         // map pixels added to the stroke
    static constexpr float kClipX = 20.0f;               // map pixels: the ball over its shadow
    static constexpr float kThrowBase = 245.25f;         // px/s of a throw between equal heights
    static constexpr float kThrowScale = 0.8f;
    static constexpr float kThrowSpin = 10.0f;           // radians per second
    static constexpr unsigned char kWallOffOpacity = 70; // a drawn-in wall with no picture for it
    static constexpr float kWallFade = 0.2f;             // seconds

    static void step(Actor& hazard, float dt);

private:
    static void switchWall(Actor& wall, float dt);
    static void fallingBlock(Actor& block, float dt);
    static void jumpingHazard(Actor& hazard, float dt);
    static void stampingBall(Actor& ball, float dt);
    static void spikedBall(Actor& ball, float dt);
};
