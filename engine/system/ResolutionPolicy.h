#pragma once

namespace engine {

// How the design size fits the window. Only the fixed-height policy is used by the game:
// the visible height is the design height and the visible width follows the window's shape.
enum class ResolutionPolicy { FIXED_HEIGHT, FIXED_WIDTH, EXACT_FIT };

} // namespace engine
