/*
 * Turns a travelled distance into a point on a ring or around a rectangle. The caller owns
 * `pathPos`: it advances it by speed and time, then asks for the point, and nothing is kept here
 * between calls. Both advance functions wrap the distance at one lap.
 */
#include "game/ActorPaths.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ActorPaths {

float span(const engine::Vec2& a, const engine::Vec2& b) {
    return std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

float advanceRing(float& pathPos, float speed, float dt, float r) {
    const float lap = 2.0f * std::numbers::pi_v<float> * r;
    // A lap of 0 would never let the wrapping loop below end, so a ring without size leaves
    // `pathPos` alone.
    if (lap > 0.0f) {
        pathPos += speed * dt;
        while (pathPos >= lap) {
            pathPos -= lap;
        }
    }
    return r > 0.0f ? pathPos / r : 0.0f;
}

engine::Vec2 ringPoint(const engine::Vec2& centre, float r, float angle) {
    // y goes down as the angle grows: a positive speed turns clockwise.
    return {centre.x + r * std::cos(angle), centre.y - r * std::sin(angle)};
}

namespace {

struct Box {
    float minX, minY, maxX, maxY;
    float w() const { return maxX - minX; }
    float h() const { return maxY - minY; }
    float perimeter() const { return 2.0f * w() + 2.0f * h(); }
};

Box boxOf(const engine::Vec2& a, const engine::Vec2& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

} // namespace

void advanceTrack(float& pathPos, float speed, float dt, const engine::Vec2& a,
                  const engine::Vec2& b) {
    const float lap = boxOf(a, b).perimeter();
    if (lap > 0.0f) {
        pathPos += speed * dt;
        while (pathPos >= lap) {
            pathPos -= lap;
        }
    }
}

engine::Vec2 trackPoint(const engine::Vec2& a, const engine::Vec2& b, float p) {
    const Box box = boxOf(a, b);
    const float w = box.w();
    const float h = box.h();
    // For a box 100 wide and 50 high, p = 120 is 20 up the right side, 170 is 20 back along the
    // top and 260 is 10 down the left side.
    if (p < w) {
        return {box.minX + p, box.minY};
    }
    if (p < w + h) {
        return {box.maxX, box.minY + (p - w)};
    }
    if (p < 2.0f * w + h) {
        return {box.maxX - (p - w - h), box.maxY};
    }
    return {box.minX, box.maxY - (p - 2.0f * w - h)};
}

} // namespace ActorPaths
