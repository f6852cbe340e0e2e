#pragma once

#include "engine/core/Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Texture2D;

// One corner of a triangle. Positions are in world (design) space when handed to the draw
// calls below; texture coordinates are normalised (0..1 across the whole texture). The layout
// matches SDL_Vertex so that the SDL back ends submit a batch without copying it.
struct RenderVertex {
    float x = 0;
    float y = 0;
    Color4B color;
    float u = 0;
    float v = 0;
};

// The drawing surface the scene graph renders into. Coordinates given to it are world
// (design) coordinates, y up; it maps the visible rectangle onto its output itself, so that no
// back end needs SDL's logical-size scaling. Draw calls are batched per texture and flushed on
// a texture or clip change and at the end of the frame.
class Renderer {
public:
    virtual ~Renderer();

    // Starts a frame by clearing to the colour; ends it by flushing and presenting.
    virtual void beginFrame(const Color4B& clearColor = Color4B(0, 0, 0, 255));
    virtual void endFrame();

    // The part of the world that fills the output, e.g. (0, 0, visible width, 640). Until it
    // is set, the output shows the world one point per pixel from the origin.
    void setView(const Rect& visibleWorldRect);
    const Rect& getView() const { return view_; }
    // Output size in pixels.
    virtual Size getOutputSize() const = 0;
    // World to output-pixel transform for the current view (y flipped).
    const AffineTransform& getViewTransform() const { return viewTransform_; }

    // Culling: false when the world-space box lies fully outside the visible area (and the
    // current clip rectangle).
    bool isVisible(const Rect& worldBox) const;
    // The visible world area, narrowed by the current clip rectangle.
    const Rect& getCullRect() const { return cullRect_; }

    // Primitives, in world coordinates.
    void fillRect(const Rect& worldRect, const Color4B& color);
    // A rectangle of a node's own space, through its node-to-world transform.
    void fillRect(const AffineTransform& toWorld, const Rect& localRect, const Color4B& color);
    void drawSolidTriangles(const RenderVertex* vertices, int vertexCount, const int* indices,
                            int indexCount);
    void drawTexturedTriangles(Texture2D* texture, const RenderVertex* vertices, int vertexCount,
                               const int* indices, int indexCount);
    // One picture: localRect (node space, y up) shows the texels of texRect (top-left origin).
    // A rotated rect is stored turned 90 degrees clockwise in the texture (texRect keeps the
    // unrotated size). A texRect past the texture's edge repeats the image when the texture
    // repeats, and is clamped otherwise.
    void drawTexturedRect(Texture2D* texture, const AffineTransform& toWorld, const Rect& localRect,
                          const Rect& texRect, bool rotated, bool flipX, bool flipY,
                          const Color4B& color);

    // Axis-aligned clipping in world space; nested clips intersect. Pops must match pushes.
    void pushClipRect(const Rect& worldRect);
    void popClipRect();
    int getClipDepth() const { return static_cast<int>(clipStack_.size()); }

    // Writes the last rendered frame to a PNG file. False (with a log line) when this back end
    // keeps no pixels or the file cannot be written.
    virtual bool saveScreenshot(const std::string& path);

    // Frame statistics, for tests and benchmarks.
    int getTrianglesSubmitted() const { return trianglesThisFrame_; }
    int getBatchesSubmitted() const { return batchesThisFrame_; }

    // a then b: the transform that applies a first, then b.
    static AffineTransform combine(const AffineTransform& a, const AffineTransform& b);

protected:
    Renderer();

    // Back-end hooks, in output pixels (y down). The vertices may be changed by the callee.
    virtual void clearOutput(const Color4B& color) = 0;
    virtual void submitTriangles(Texture2D* texture, RenderVertex* vertices, int vertexCount,
                                 const int* indices, int indexCount) = 0;
    // An axis-aligned solid rectangle in output pixels; back ends with a faster fill than two
    // triangles override it. Called with the batch already flushed.
    virtual void fillPixelRect(const Rect& pixelRect, const Color4B& color);
    // Null for no clipping.
    virtual void applyClip(const Rect* pixelRect) = 0;
    virtual void presentOutput() = 0;

    // Recomputes the view transform when the output size changed (window resize).
    void refreshView();

private:
    void flush();
    void appendBatch(Texture2D* texture, const RenderVertex* vertices, int vertexCount,
                     const int* indices, int indexCount);
    void appendQuad(Texture2D* texture, const AffineTransform& toPixels, float x0, float y0,
                    float x1, float y1, float u0, float v0, float u1, float v1, bool rotated,
                    const Color4B& color);
    void updateCullRect();
    // Hands a world-space clip to the back end, rounded to whole output pixels.
    void applyWorldClip(const Rect& worldRect);

    Rect view_;
    bool viewSet_ = false;
    Size viewOutput_;
    AffineTransform viewTransform_;
    Rect cullRect_;
    Rect pixelCull_;
    std::vector<Rect> clipStack_;

    Texture2D* batchTexture_ = nullptr;
    std::vector<RenderVertex> batchVertices_;
    std::vector<int> batchIndices_;
    int trianglesThisFrame_ = 0;
    int batchesThisFrame_ = 0;
};

} // namespace engine
