/*
 * Builds, chains and inverts 2D affine maps, and finds the box around a mapped rectangle,
 * returning new values and leaving the source maps unchanged.
 */
#include "engine/core/AffineTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

const AffineTransform AffineTransform::IDENTITY{};

AffineTransform AffineTransform::rotationClockwise(float degrees) {
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const float s = std::sin(radians);
    const float co = std::cos(radians);
    return {co, -s, s, co, 0, 0};
}

AffineTransform AffineTransform::concat(const AffineTransform& t) const {
    return {a * t.a + b * t.c, a * t.b + b * t.d,          c * t.a + d * t.c,
            c * t.b + d * t.d, tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
}

AffineTransform AffineTransform::invert() const {
    const float det = a * d - b * c;
    if (det == 0.0f) {
        return IDENTITY;
    }
    const float inv = 1.0f / det;
    // The offset is undone through the inverted linear part: scale 2 with tx 6 has det 4, giving
    // scale 0.5 and tx 0.25 * (0 - 2 * 6) = -3, so 5 maps to 16 and back to 5.
    return {inv * d, -inv * b, -inv * c, inv * a, inv * (c * ty - d * tx), inv * (b * tx - a * ty)};
}

Rect AffineTransform::apply(const Rect& r) const {
    // Rotation or a negative scale can make any corner the outermost one, so all four are mapped.
    const Vec2 p1 = apply(Vec2{r.getMinX(), r.getMinY()});
    const Vec2 p2 = apply(Vec2{r.getMaxX(), r.getMinY()});
    const Vec2 p3 = apply(Vec2{r.getMinX(), r.getMaxY()});
    const Vec2 p4 = apply(Vec2{r.getMaxX(), r.getMaxY()});
    const float minX = std::min({p1.x, p2.x, p3.x, p4.x});
    const float maxX = std::max({p1.x, p2.x, p3.x, p4.x});
    const float minY = std::min({p1.y, p2.y, p3.y, p4.y});
    const float maxY = std::max({p1.y, p2.y, p3.y, p4.y});
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace engine
