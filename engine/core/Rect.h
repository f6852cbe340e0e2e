/*
 * A rectangle kept as origin and size, with its edges computed on each call. The point, overlap
 * and union methods build on those edges and expect width and height not to be negative, since
 * getMinX and getMinY return the origin unchanged.
 */
#pragma once

#include "engine/core/Size.h"
#include "engine/core/Vec2.h"

namespace engine {

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    static const Rect ZERO;

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
    constexpr float getMaxY() const { return origin.y + size.height; }

    // Edges count as inside.
    constexpr bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Rectangles that only touch along an edge or at a corner intersect: the game's contact
    // checks rely on it.
    constexpr bool intersectsRect(const Rect& r) const {
        // Two rectangles are apart only if one ends before the other begins on some axis. With x
        // ranges 0 to 10 and 10 to 20 the test 10 < 10 is false, so they still intersect.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    Rect unionWithRect(const Rect& r) const;
    // When gathering bounds, start from the first real rectangle: starting from ZERO keeps the
    // point (0, 0) inside the result.
    void merge(const Rect& r) { *this = unionWithRect(r); }
    constexpr bool equals(const Rect& r) const { return origin == r.origin && size == r.size; }
    constexpr bool operator==(const Rect& r) const { return equals(r); }
    constexpr bool operator!=(const Rect& r) const { return !equals(r); }
};

} // namespace engine
