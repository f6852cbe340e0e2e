#pragma once

#include "engine/render/SdlRenderer.h"

#include <cstdint>
#include <memory>

struct SDL_Surface;

namespace engine {

// SDL's software renderer drawing into a memory surface: --screenshot and the picture tests.
class OffscreenRenderer : public SdlRenderer {
public:
    // Null (with a log line) when the surface or renderer cannot be made.
    static std::unique_ptr<OffscreenRenderer> create(int width, int height);
    ~OffscreenRenderer() override;

    // Writes the surface as it stands (the last frame drawn) to a PNG file.
    bool saveScreenshot(const std::string& path) override;
    SDL_Surface* getSurface() const { return surface_; }
    // 0xAARRGGBB of one pixel (y down from the top), 0 outside the surface.
    uint32_t readPixel(int x, int y) const;

protected:
    void presentOutput() override;

private:
    OffscreenRenderer() = default;
    SDL_Surface* surface_ = nullptr;
};

} // namespace engine
