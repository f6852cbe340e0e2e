/*
 * Draws the running scene off screen, reads pixels back from the result and saves it as a picture.
 */
#include "tests/support/FramePicture.h"

#include "engine/system/Director.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace tolvane::test {

Rgb pixelAt(const engine::OffscreenRenderer& renderer, engine::Vec2 at) {
    // Design y runs up and picture rows run down, so y 600 in the 640-high picture reads row 40.
    const uint32_t argb = renderer.readPixel(
        static_cast<int>(at.x), static_cast<int>(static_cast<float>(kPictureHeight) - at.y));
    return {static_cast<int>((argb >> 16) & 0xff), static_cast<int>((argb >> 8) & 0xff),
            static_cast<int>(argb & 0xff)};
}

std::unique_ptr<engine::OffscreenRenderer> drawFrame() {
    auto renderer = engine::OffscreenRenderer::create(kPictureWidth, kPictureHeight);
    engine::Director* director = engine::Director::getInstance();
    director->setRenderer(renderer.get());
    director->mainLoop(0.0f);
    // The renderer now passes to the caller, so the director must not keep a pointer to it.
    director->setRenderer(nullptr);
    return renderer;
}

int blackDownTheRightEdge(const engine::OffscreenRenderer& renderer, int width, int height,
                          std::initializer_list<int> fromRight) {
    int black = 0;
    for (const int inset : fromRight) {
        for (int y = 0; y < height; y += 3) {
            // The mask drops alpha, so black counts at any opacity. An inset of 1 is the last
            // column.
            black += (renderer.readPixel(width - inset, y) & 0xFFFFFFu) == 0 ? 1 : 0;
        }
    }
    return black;
}

bool savePicture(engine::OffscreenRenderer& renderer, const std::string& name) {
    const char* dir = std::getenv("TOLVANE_PICTURE_DIR");
    const std::filesystem::path folder = dir ? dir : ::testing::TempDir();
    // With an error code the call does not throw.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return renderer.saveScreenshot((folder / name).string());
}

} // namespace tolvane::test
