#pragma once

#include "engine/core/Color.h"

#include <cstdint>

namespace engine {

// What a node hands down to its children while drawing: its displayed (cascaded) opacity
// and colour.
struct DrawState {
    uint8_t opacity = 255;
    Color3B color = Color3B::WHITE;
};

} // namespace engine
