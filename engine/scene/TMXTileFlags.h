#pragma once

#include <cstdint>

namespace engine {

// The top bits of a stored tile GID carry how the tile is flipped; the rest is the GID.
struct TMXTileFlags {
    static constexpr uint32_t kFlippedHorizontally = 0x80000000u;
    static constexpr uint32_t kFlippedVertically = 0x40000000u;
    static constexpr uint32_t kFlippedDiagonally = 0x20000000u;
    // Only meaningful on hexagonal maps; stripped here so the GID stays valid.
    static constexpr uint32_t kRotatedHexagonal120 = 0x10000000u;
    static constexpr uint32_t kAllFlags =
        kFlippedHorizontally | kFlippedVertically | kFlippedDiagonally | kRotatedHexagonal120;

    static constexpr uint32_t gid(uint32_t raw) { return raw & ~kAllFlags; }
    static constexpr bool horizontal(uint32_t raw) { return (raw & kFlippedHorizontally) != 0; }
    static constexpr bool vertical(uint32_t raw) { return (raw & kFlippedVertically) != 0; }
    static constexpr bool diagonal(uint32_t raw) { return (raw & kFlippedDiagonally) != 0; }
};

} // namespace engine
