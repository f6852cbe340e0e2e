#pragma once

#include "engine/core/Vec2.h"

// The paths that level pieces travel, as plain geometry: where a piece stands for a given
// `pathPos`, and how `pathPos` advances. Shared by platforms, the spiked ball and patrolling
// enemies.
namespace ActorPaths {

// The larger of the two sides of the box A..B: a two-point path's length and a ring's radius.
float span(const engine::Vec2& a, const engine::Vec2& b);

// A ring centred on `centre` with radius `r`: `pathPos` is the distance travelled clockwise,
// wrapped below one lap. Returns the angle travelled in radians (the spoke's turn).
float advanceRing(float& pathPos, float speed, float dt, float r);
engine::Vec2 ringPoint(const engine::Vec2& centre, float r, float angle);

// The rectangle with corners `a` and `b`, run anticlockwise from its lower-left corner:
// along the bottom, up the right side, back along the top, down the left side.
void advanceTrack(float& pathPos, float speed, float dt, const engine::Vec2& a,
                  const engine::Vec2& b);
engine::Vec2 trackPoint(const engine::Vec2& a, const engine::Vec2& b, float pathPos);

} // namespace ActorPaths
