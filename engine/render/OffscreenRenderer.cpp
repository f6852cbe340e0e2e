/*
 * Renders with SDL's software renderer into a surface held in memory, so frames can be saved or
 * read back without a window. create() pairs the two SDL objects and hands both to the new object.
 * SDL queues drawing, so presenting, saving and reading a pixel each flush the renderer before the
 * surface is taken as up to date.
 */
#include "engine/render/OffscreenRenderer.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine {

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::create(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("offscreen renderer: bad size %dx%d", width, height);
        return nullptr;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        log("offscreen renderer: no surface: %s", SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    if (!sdl) {
        log("offscreen renderer: no software renderer: %s", SDL_GetError());
        // No OffscreenRenderer owns the surface yet, so it must be freed by hand here.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    std::unique_ptr<OffscreenRenderer> renderer(new OffscreenRenderer());
    renderer->surface_ = surface;
    renderer->adopt(sdl);
    renderer->refreshView();
    return renderer;
}

OffscreenRenderer::~OffscreenRenderer() {
    release(); // the renderer draws into the surface, so it goes first
    if (surface_) {
        SDL_FreeSurface(surface_);
    }
}

void OffscreenRenderer::presentOutput() {
    if (renderer_) {
        SDL_RenderFlush(renderer_);
    }
}

bool OffscreenRenderer::saveScreenshot(const std::string& path) {
    if (renderer_) {
        SDL_RenderFlush(renderer_);
    }
    if (!surface_ || IMG_SavePNG(surface_, path.c_str()) != 0) {
        logError("cannot write the screenshot %s: %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

uint32_t OffscreenRenderer::readPixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) {
        return 0;
    }
    if (renderer_) {
        SDL_RenderFlush(renderer_);
    }
    // The pitch is in bytes and may exceed four times the width, so the row is found in bytes
    // before 32-bit pixels are indexed.
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
    return reinterpret_cast<const uint32_t*>(row)[x];
}

} // namespace engine
