#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/ScaledCopyCache.h"

#include <functional>
#include <memory>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// The drawing shared by the back ends built on an SDL renderer (window and offscreen):
// batches go out through SDL_RenderGeometry, so rotation and non-uniform scale are exact.
class SdlRenderer : public Renderer {
public:
    ~SdlRenderer() override;

    void endFrame() override;
    Size getOutputSize() const override;
    bool saveScreenshot(const std::string& path) override;
    SDL_Renderer* getSdlRenderer() const { return renderer_; }

    // The software renderer draws scaled pictures from copies resampled to their drawn size
    // (on by default); off, SDL scales them every frame. Null without the software renderer.
    void setScaledCopies(bool on);
    const ScaledCopyCache* getScaledCopies() const { return scaledCopies_.get(); }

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

private:
    void drawTriangles(Texture2D* texture, SDL_Texture* sdlTexture, RenderVertex* vertices,
                       int vertexCount, const int* indices, int indexCount);
    void drawScaledQuads(Texture2D* texture, SDL_Texture* sdlTexture, RenderVertex* vertices,
                         int vertexCount, const int* indices, int indexCount);
    // Draws the quad from its scaled copy, after drawBefore; false (nothing drawn) when the
    // quad is not an upright scaled picture or has no copy.
    bool drawScaledCopy(Texture2D* texture, const RenderVertex* vertices, const int* quad,
                        const std::function<void()>& drawBefore);

    std::unique_ptr<ScaledCopyCache> scaledCopies_;
    std::vector<int> pendingIndices_;
};

} // namespace engine
