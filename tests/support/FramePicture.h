#pragma once

#include "engine/core/Vec2.h"
#include "engine/render/OffscreenRenderer.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

namespace tolvane::test {

// The window the picture tests draw: one pixel per design point.
inline constexpr int kPictureWidth = 960;
inline constexpr int kPictureHeight = 640;

// A pixel's colour channels, 0 to 255 each.
struct Rgb {
    int r, g, b;
};

// The pixel under a design point (y up) in what the renderer drew last.
Rgb pixelAt(const engine::OffscreenRenderer& renderer, engine::Vec2 at);

// The running scene drawn once into a renderer of its own, with no time passing; the
// director is left without a renderer, as before.
std::unique_ptr<engine::OffscreenRenderer> drawFrame();

// Black pixels, every third row, in the columns `fromRight` pixels in from the right edge of a
// width x height picture: what a scene that did not follow a wider window leaves there.
int blackDownTheRightEdge(const engine::OffscreenRenderer& renderer, int width, int height,
                          std::initializer_list<int> fromRight);

// Saves the picture for whoever wants to look at it: in TOLVANE_PICTURE_DIR when set, else in
// the test's temporary folder. False when it cannot be written.
bool savePicture(engine::OffscreenRenderer& renderer, const std::string& name);

} // namespace tolvane::test
