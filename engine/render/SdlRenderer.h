#pragma once

#include "engine/render/Renderer.h"

struct SDL_Renderer;

namespace engine {

// The drawing shared by the back ends built on an SDL renderer (window and offscreen):
// batches go out through SDL_RenderGeometry, so rotation and non-uniform scale are exact.
class SdlRenderer : public Renderer {
public:
    ~SdlRenderer() override;

    Size getOutputSize() const override;
    bool saveScreenshot(const std::string& path) override;
    SDL_Renderer* getSdlRenderer() const { return renderer_; }

protected:
    SdlRenderer() = default;
    // Takes ownership of the SDL renderer.
    void adopt(SDL_Renderer* renderer);
    void release();

    void clearOutput(const Color4B& color) override;
    void submitTriangles(Texture2D* texture, RenderVertex* vertices, int vertexCount,
                         const int* indices, int indexCount) override;
    void fillPixelRect(const Rect& pixelRect, const Color4B& color) override;
    void applyClip(const Rect* pixelRect) override;
    void presentOutput() override;

    SDL_Renderer* renderer_ = nullptr;
    // SDL's software renderer: rectangles are put on whole pixels before it truncates them.
    bool software_ = false;
};

} // namespace engine
