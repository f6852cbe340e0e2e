#pragma once

// What a behaviour tells the per-frame pass over the map's actors: go on with the next actor,
// or stop for this frame because the map's child list has just changed (something was thrown,
// spawned or removed). The actors not yet visited are visited next frame.
enum class PassStep { Continue, End };

// Many of the actors' counters run in ticks, twentieths of a second: a tick counter loses
// 20 x dt each frame.
inline constexpr float kTicksPerSecond = 20.0f;

// Counts a tick counter down by one frame of dt seconds; true once it has run out.
inline bool ticksRunOut(float& ticks, float dt) {
    ticks -= kTicksPerSecond * dt;
    return ticks < 0.0f;
}
