/*
 * Finds the smallest rectangle covering two others; an empty one still counts, so a union with
 * ZERO stretches to the origin.
 */
#include "engine/core/Rect.h"

#include <algorithm>

namespace engine {

const Rect Rect::ZERO{0.0f, 0.0f, 0.0f, 0.0f};

Rect Rect::unionWithRect(const Rect& r) const {
    const float minX = std::min(getMinX(), r.getMinX());
    const float minY = std::min(getMinY(), r.getMinY());
    const float maxX = std::max(getMaxX(), r.getMaxX());
    const float maxY = std::max(getMaxY(), r.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace engine
