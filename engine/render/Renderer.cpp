/*
 * Turns draw calls in world coordinates into triangles in output pixels and passes them to the
 * back-end hooks. Rectangles and pictures are culled first; triangle lists are only checked for
 * bad numbers and indices. Vertices that share a texture gather in one batch, which flush()
 * submits when the texture or clip changes, before a direct rectangle fill and at the end of the
 * frame. The cull rectangles derive from the view and the clip stack, so updateCullRect() must
 * follow a change to either. Draw calls belong between beginFrame(), which resets batch and clips,
 * and endFrame().
 */
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/media/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Two triangles over corners 0..3 given in order around a rectangle.
constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

struct UV {
    float u;
    float v;
};

inline void applyTo(const AffineTransform& t, float x, float y, float& outX, float& outY) {
    outX = t.a * x + t.c * y + t.tx;
    outY = t.b * x + t.d * y + t.ty;
}

// Disjoint inputs give an empty rectangle, not a negative size: x ranges 0..100 and 200..300 give
// x 200 with width 0. isVisible() then rejects everything under such a clip.
Rect intersection(const Rect& a, const Rect& b) {
    float x0 = std::max(a.getMinX(), b.getMinX());
    float y0 = std::max(a.getMinY(), b.getMinY());
    float x1 = std::min(a.getMaxX(), b.getMaxX());
    float y1 = std::min(a.getMaxY(), b.getMaxY());
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

// Rotations by multiples of 90 degrees leave tiny sine/cosine residues (1e-8) that make an
// axis-aligned quad slightly skewed; SDL then draws it as two triangles that meet with a one-
// pixel seam instead of one exact rectangle.
AffineTransform snapRightAngles(AffineTransform t) {
    const float scale = std::max({std::fabs(t.a), std::fabs(t.b), std::fabs(t.c), std::fabs(t.d)});
    const float eps = scale * 1e-5f;
    for (float* v : {&t.a, &t.b, &t.c, &t.d}) {
        if (std::fabs(*v) < eps) {
            *v = 0.0f;
        }
    }
    return t;
}

Rect boundsOf(const AffineTransform& t, const Rect& r) {
    float xs[4];
    float ys[4];
    applyTo(t, r.getMinX(), r.getMinY(), xs[0], ys[0]);
    applyTo(t, r.getMaxX(), r.getMinY(), xs[1], ys[1]);
    applyTo(t, r.getMaxX(), r.getMaxY(), xs[2], ys[2]);
    applyTo(t, r.getMinX(), r.getMaxY(), xs[3], ys[3]);
    float x0 = std::min({xs[0], xs[1], xs[2], xs[3]});
    float x1 = std::max({xs[0], xs[1], xs[2], xs[3]});
    float y0 = std::min({ys[0], ys[1], ys[2], ys[3]});
    float y1 = std::max({ys[0], ys[1], ys[2], ys[3]});
    return Rect(x0, y0, x1 - x0, y1 - y0);
}
} // namespace

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

// Order matters: with a moving by (10, 0) and b scaling by 2, tx becomes 20, while the other way
// round it is 10. The translation of a goes through b's matrix; that of b is added as it is.
AffineTransform Renderer::combine(const AffineTransform& a, const AffineTransform& b) {
    AffineTransform r;
    r.a = b.a * a.a + b.c * a.b;
    r.b = b.b * a.a + b.d * a.b;
    r.c = b.a * a.c + b.c * a.d;
    r.d = b.b * a.c + b.d * a.d;
    r.tx = b.a * a.tx + b.c * a.ty + b.tx;
    r.ty = b.b * a.tx + b.d * a.ty + b.ty;
    return r;
}

void Renderer::setView(const Rect& visibleWorldRect) {
    view_ = visibleWorldRect;
    // An empty rectangle takes the view back to unset, and refreshView() then replaces it with the
    // output's own size. Vertices already batched are in pixels and keep the old mapping.
    viewSet_ = visibleWorldRect.size.width > 0 && visibleWorldRect.size.height > 0;
    refreshView();
}

void Renderer::refreshView() {
    Size out = getOutputSize();
    viewOutput_ = out;
    if (!viewSet_) {
        view_ = Rect(0, 0, out.width, out.height);
    }
    float sx = view_.size.width > 0 ? out.width / view_.size.width : 1.0f;
    float sy = view_.size.height > 0 ? out.height / view_.size.height : 1.0f;
    viewTransform_.a = sx;
    viewTransform_.b = 0;
    viewTransform_.c = 0;
    // Pixel y runs down, so y is negated and moved by the output height. With a 960x640 view at
    // the origin and a 1920x1280 output, sx and sy are 2 and ty is 1280: world y 640 lands on
    // pixel y 0, world y 0 on 1280.
    viewTransform_.d = -sy;
    viewTransform_.tx = -view_.origin.x * sx;
    viewTransform_.ty = out.height + view_.origin.y * sy;
    updateCullRect();
}

void Renderer::updateCullRect() {
    // The top of the stack already holds the intersection with the clips below it, so only the
    // view is left to apply. pixelCull_ is the same area in pixels, for culling single quads.
    cullRect_ = clipStack_.empty() ? view_ : intersection(view_, clipStack_.back());
    pixelCull_ = boundsOf(viewTransform_, cullRect_);
}

bool Renderer::isVisible(const Rect& box) const {
    return box.getMaxX() >= cullRect_.getMinX() && box.getMinX() <= cullRect_.getMaxX() &&
           box.getMaxY() >= cullRect_.getMinY() && box.getMinY() <= cullRect_.getMaxY() &&
           cullRect_.size.width > 0 && cullRect_.size.height > 0;
}

void Renderer::beginFrame(const Color4B& clearColor) {
    batchVertices_.clear();
    batchIndices_.clear();
    batchTexture_ = nullptr;
    trianglesThisFrame_ = 0;
    batchesThisFrame_ = 0;
    // The stack is emptied before refreshView(), which computes the cull rectangles from it;
    // otherwise a clip left by an unfinished frame would narrow this one. The back end's clip is
    // lifted to match.
    clipStack_.clear();
    refreshView();
    applyClip(nullptr);
    clearOutput(clearColor);
}

void Renderer::endFrame() {
    // Flushed first, so that triangles drawn under a clip left on the stack are still cut by it.
    flush();
    if (!clipStack_.empty()) {
        log("renderer: %d clip rectangles still pushed at the end of the frame",
            static_cast<int>(clipStack_.size()));
        clipStack_.clear();
        applyClip(nullptr);
        updateCullRect();
    }
    presentOutput();
}

void Renderer::flush() {
    if (batchIndices_.empty()) {
        return;
    }
    submitTriangles(batchTexture_, batchVertices_.data(), static_cast<int>(batchVertices_.size()),
                    batchIndices_.data(), static_cast<int>(batchIndices_.size()));
    trianglesThisFrame_ += static_cast<int>(batchIndices_.size()) / 3;
    ++batchesThisFrame_;
    // The callee may have changed the vertices, so they are dropped rather than reused.
    // batchTexture_ stays, so more triangles with the same texture start the next batch without
    // another flush.
    batchVertices_.clear();
    batchIndices_.clear();
}

void Renderer::appendBatch(Texture2D* texture, const RenderVertex* vertices, int vertexCount,
                           const int* indices, int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0 || indexCount % 3 != 0) {
        return;
    }
    if (texture != batchTexture_) {
        flush();
        batchTexture_ = texture;
    }
    for (int i = 0; i < vertexCount; ++i) {
        // A node placed at NaN (a broken physics step) must not reach the rasteriser.
        if (!std::isfinite(vertices[i].x) || !std::isfinite(vertices[i].y)) {
            return;
        }
    }
    // Read after the possible flush, which empties the vector. The caller's indices start at 0, so
    // each is raised by base: with 8 vertices waiting, index 2 becomes 10.
    int base = static_cast<int>(batchVertices_.size());
    size_t indexStart = batchIndices_.size();
    for (int i = 0; i < vertexCount; ++i) {
        RenderVertex v = vertices[i];
        applyTo(viewTransform_, vertices[i].x, vertices[i].y, v.x, v.y);
        batchVertices_.push_back(v);
    }
    for (int i = 0; i < indexCount; ++i) {
        int index = indices[i];
        if (index < 0 || index >= vertexCount) {
            // A bad index would read past the caller's vertices in the back end.
            batchIndices_.resize(indexStart);
            // Undoes this call's part of the batch, vertices and indices together, so earlier
            // draws keep their geometry and no half shape is drawn.
            batchVertices_.resize(static_cast<size_t>(base));
            log("renderer: triangle index %d out of range (%d vertices)", index, vertexCount);
            return;
        }
        batchIndices_.push_back(base + index);
    }
}

void Renderer::fillRect(const Rect& r, const Color4B& color) {
    fillRect(AffineTransform::IDENTITY, r, color);
}

void Renderer::fillRect(const AffineTransform& toWorld, const Rect& r, const Color4B& color) {
    if (color.a == 0 || !isVisible(boundsOf(toWorld, r))) {
        return;
    }
    AffineTransform toPixels = snapRightAngles(combine(toWorld, viewTransform_));
    // Exact comparison works because snapRightAngles() has set the residues to 0. A half turn also
    // comes this way, since boundsOf() sorts the corners; a quarter turn leaves b and c non-zero
    // and is drawn as triangles.
    if (toPixels.b == 0 && toPixels.c == 0) {
        // Unrotated: a plain rectangle fill, clipped to the output here.
        Rect pixels = boundsOf(toPixels, r);
        // The fill bypasses the batch, so whatever was drawn earlier must reach the back end first
        // to stay underneath.
        flush();
        fillPixelRect(pixels, color);
        trianglesThisFrame_ += 2; // counted as the two triangles it stands for
        return;
    }
    // In world space, unlike the corners in appendQuad(): appendBatch() applies the view transform
    // itself, and using toPixels here would apply it twice.
    RenderVertex v[4];
    applyTo(toWorld, r.getMinX(), r.getMaxY(), v[0].x, v[0].y);
    applyTo(toWorld, r.getMaxX(), r.getMaxY(), v[1].x, v[1].y);
    applyTo(toWorld, r.getMaxX(), r.getMinY(), v[2].x, v[2].y);
    applyTo(toWorld, r.getMinX(), r.getMinY(), v[3].x, v[3].y);
    for (RenderVertex& vertex : v) {
        vertex.color = color;
    }
    appendBatch(nullptr, v, 4, kQuadIndices, 6);
}

void Renderer::fillPixelRect(const Rect& p, const Color4B& color) {
    RenderVertex v[4];
    v[0].x = p.getMinX();
    v[0].y = p.getMinY();
    v[1].x = p.getMaxX();
    v[1].y = p.getMinY();
    v[2].x = p.getMaxX();
    v[2].y = p.getMaxY();
    v[3].x = p.getMinX();
    v[3].y = p.getMaxY();
    for (RenderVertex& vertex : v) {
        vertex.color = color;
    }
    submitTriangles(nullptr, v, 4, kQuadIndices, 6);
}

void Renderer::drawSolidTriangles(const RenderVertex* vertices, int vertexCount, const int* indices,
                                  int indexCount) {
    appendBatch(nullptr, vertices, vertexCount, indices, indexCount);
}

void Renderer::drawTexturedTriangles(Texture2D* texture, const RenderVertex* vertices,
                                     int vertexCount, const int* indices, int indexCount) {
    // In the batch a null texture means solid colour, so a missing texture must not get that far:
    // it would be drawn as plain triangles.
    if (!texture) {
        return;
    }
    appendBatch(texture, vertices, vertexCount, indices, indexCount);
}

void Renderer::appendQuad(Texture2D* texture, const AffineTransform& toPixels, float x0, float y0,
                          float x1, float y1, float u0, float v0, float u1, float v1, bool rotated,
                          const Color4B& color) {
    // Corners top-left, top-right, bottom-right, bottom-left of the picture.
    RenderVertex q[4];
    applyTo(toPixels, x0, y1, q[0].x, q[0].y);
    applyTo(toPixels, x1, y1, q[1].x, q[1].y);
    applyTo(toPixels, x1, y0, q[2].x, q[2].y);
    applyTo(toPixels, x0, y0, q[3].x, q[3].y);

    // Per-quad culling against the output (and clip), in pixels.
    float minX = std::min({q[0].x, q[1].x, q[2].x, q[3].x});
    float maxX = std::max({q[0].x, q[1].x, q[2].x, q[3].x});
    float minY = std::min({q[0].y, q[1].y, q[2].y, q[3].y});
    float maxY = std::max({q[0].y, q[1].y, q[2].y, q[3].y});
    // Written so that NaN corners count as outside.
    if (!(maxX > pixelCull_.getMinX() && minX < pixelCull_.getMaxX() &&
          maxY > pixelCull_.getMinY() && minY < pixelCull_.getMaxY())) {
        return;
    }

    UV uv[4];
    if (!rotated) {
        uv[0] = {u0, v0};
        uv[1] = {u1, v0};
        uv[2] = {u1, v1};
        uv[3] = {u0, v1};
    } else {
        // Stored turned 90 degrees clockwise: the picture's top-left is the stored top-right.
        uv[0] = {u1, v0};
        uv[1] = {u1, v1};
        uv[2] = {u0, v1};
        uv[3] = {u0, v0};
    }
    for (int i = 0; i < 4; ++i) {
        q[i].u = uv[i].u;
        q[i].v = uv[i].v;
        q[i].color = color;
    }
    // A mirrored but unrotated quad is put in screen order (its texture coordinates then run
    // backwards): SDL's software renderer copies such a quad as a flipped rectangle, while in
    // mirrored vertex order it falls back to drawing two triangles, twice as slow.
    if (q[0].y == q[1].y && q[1].x == q[2].x && q[2].y == q[3].y && q[3].x == q[0].x) {
        // snapRightAngles() makes the equalities above exact. Whole vertices are swapped, texture
        // coordinates included, so the picture stays mirrored: corners at x 50 and 10 become 10
        // and 50, each still with its own texels.
        if (q[0].x > q[1].x) {
            std::swap(q[0], q[1]);
            std::swap(q[3], q[2]);
        }
        if (q[0].y > q[3].y) {
            std::swap(q[0], q[3]);
            std::swap(q[1], q[2]);
        }
    }
    // Reached only by quads that survived the culling, so a picture off the screen does not split
    // a batch.
    if (texture != batchTexture_) {
        flush();
        batchTexture_ = texture;
    }
    int base = static_cast<int>(batchVertices_.size());
    batchVertices_.insert(batchVertices_.end(), q, q + 4);
    if (!rotated) {
        const int quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
        batchIndices_.insert(batchIndices_.end(), quad, quad + 6);
        return;
    }
    // SDL's software renderer turns two triangles that form an axis-aligned rectangle into a
    // plain rectangle copy and loses a texture turned by 90 degrees; a fan around the centre
    // never looks like such a pair.
    RenderVertex centre = q[0];
    centre.x = (q[0].x + q[2].x) * 0.5f;
    centre.y = (q[0].y + q[2].y) * 0.5f;
    centre.u = (q[0].u + q[2].u) * 0.5f;
    centre.v = (q[0].v + q[2].v) * 0.5f;
    batchVertices_.push_back(centre);
    const int c = base + 4;
    const int fan[12] = {c, base,     base + 1, c, base + 1, base + 2,
                         c, base + 2, base + 3, c, base + 3, base};
    batchIndices_.insert(batchIndices_.end(), fan, fan + 12);
}

void Renderer::drawTexturedRect(Texture2D* texture, const AffineTransform& toWorld,
                                const Rect& localRect, const Rect& texRect, bool rotated,
                                bool flipX, bool flipY, const Color4B& color) {
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0 ||
        localRect.size.width == 0 || localRect.size.height == 0 || texRect.size.width <= 0 ||
        texRect.size.height <= 0) {
        return;
    }
    if (!isVisible(boundsOf(toWorld, localRect))) {
        return;
    }
    AffineTransform toPixels = snapRightAngles(combine(toWorld, viewTransform_));
    const float texW = static_cast<float>(texture->getPixelsWide());
    const float texH = static_cast<float>(texture->getPixelsHigh());

    // Local x/y of the picture's left/right and top/bottom edges; flipping swaps them.
    float left = localRect.getMinX();
    float right = localRect.getMaxX();
    float bottom = localRect.getMinY();
    float top = localRect.getMaxY();
    // Only positions are swapped, not texture coordinates. appendQuad() then sees a mirrored quad,
    // and with repeats the order of the copies is mirrored as well.
    if (flipX) {
        std::swap(left, right);
    }
    if (flipY) {
        std::swap(top, bottom);
    }

    // Sheet frames (the only rotated pictures) are never repeated.
    const bool repeatX =
        !rotated && texture->isRepeatX() && (texRect.origin.x < 0 || texRect.getMaxX() > texW);
    const bool repeatY =
        !rotated && texture->isRepeatY() && (texRect.origin.y < 0 || texRect.getMaxY() > texH);
    if (!repeatX && !repeatY) {
        // A rotated picture's stored region is height x width texels.
        const float storedW = rotated ? texRect.size.height : texRect.size.width;
        const float storedH = rotated ? texRect.size.width : texRect.size.height;
        // Without repeat the part outside is cut off and the rest stretched over the whole
        // rectangle: x -10 with width 30 in a 64-texel texture shows texels 0 to 20.
        float tx0 = std::clamp(texRect.origin.x, 0.0f, texW);
        float ty0 = std::clamp(texRect.origin.y, 0.0f, texH);
        float tx1 = std::clamp(texRect.origin.x + storedW, 0.0f, texW);
        float ty1 = std::clamp(texRect.origin.y + storedH, 0.0f, texH);
        appendQuad(texture, toPixels, left, bottom, right, top, tx0 / texW, ty0 / texH, tx1 / texW,
                   ty1 / texH, rotated, color);
        return;
    }

    // Repeat: one quad per whole or partial copy of the image, each culled on its own.
    struct Span {
        float t0, t1; // texels within one copy
        float f0, f1; // fractions of the rectangle
    };
    // Cuts one axis into pieces that each stay within one copy of the image. Start -10, length 100
    // and period 64 give texels 54..64, 0..64 and 0..26, at fractions 0..0.1, 0.1..0.74 and
    // 0.74..1. An axis that does not repeat gives a single clamped piece, so one axis can repeat
    // alone.
    auto spans = [](float start, float length, float period, bool repeat, std::vector<Span>& out) {
        out.clear();
        if (!repeat) {
            float t0 = std::clamp(start, 0.0f, period);
            float t1 = std::clamp(start + length, 0.0f, period);
            out.push_back({t0, t1, 0.0f, 1.0f});
            return;
        }
        float pos = start;
        const float end = start + length;
        while (pos < end && out.size() < 4096) {
            // floor, not truncation, so that a negative start falls in the copy before the origin:
            // -10 with period 64 is in copy -1, and within is 54.
            float copy = std::floor(pos / period);
            float within = pos - copy * period;
            float next = std::min(end, (copy + 1) * period);
            // Rounding in large floats can put the next boundary at or before pos; without this
            // exit the loop would not advance.
            if (next <= pos) {
                break;
            }
            out.push_back(
                {within, within + (next - pos), (pos - start) / length, (next - start) / length});
            pos = next;
        }
    };
    std::vector<Span> xs;
    std::vector<Span> ys;
    spans(texRect.origin.x, texRect.size.width, texW, repeatX, xs);
    spans(texRect.origin.y, texRect.size.height, texH, repeatY, ys);
    for (const Span& sy : ys) {
        // Texel rows grow downwards, the picture's local y upwards.
        float yTop = top + (bottom - top) * sy.f0;
        float yBottom = top + (bottom - top) * sy.f1;
        for (const Span& sx : xs) {
            float xLeft = left + (right - left) * sx.f0;
            float xRight = left + (right - left) * sx.f1;
            appendQuad(texture, toPixels, xLeft, yBottom, xRight, yTop, sx.t0 / texW, sy.t0 / texH,
                       sx.t1 / texW, sy.t1 / texH, false, color);
        }
    }
}

void Renderer::pushClipRect(const Rect& worldRect) {
    flush();
    // Stored already intersected, so popping needs no recomputation: the entry below is the full
    // clip that was in force before.
    Rect clip = clipStack_.empty() ? worldRect : intersection(clipStack_.back(), worldRect);
    clipStack_.push_back(clip);
    updateCullRect();
    applyWorldClip(clip);
}

void Renderer::popClipRect() {
    if (clipStack_.empty()) {
        log("renderer: popClipRect without a matching push");
        return;
    }
    flush();
    clipStack_.pop_back();
    updateCullRect();
    if (clipStack_.empty()) {
        applyClip(nullptr);
        return;
    }
    applyWorldClip(clipStack_.back());
}

void Renderer::applyWorldClip(const Rect& worldRect) {
    // Whole pixels, so that neighbouring clips neither overlap nor leave a gap.
    Rect pixels = boundsOf(viewTransform_, worldRect);
    // Edges are rounded, not the size: a clip over 10.4..20.6 becomes 10..21, and a neighbour
    // starting at 20.6 begins at 21. A clip thinner than a pixel can end up with zero size.
    Rect rounded(std::round(pixels.getMinX()), std::round(pixels.getMinY()), 0, 0);
    rounded.size.width = std::max(0.0f, std::round(pixels.getMaxX()) - rounded.origin.x);
    rounded.size.height = std::max(0.0f, std::round(pixels.getMaxY()) - rounded.origin.y);
    applyClip(&rounded);
}

bool Renderer::saveScreenshot(const std::string& path) {
    log("renderer: this back end keeps no pixels; %s not written", path.c_str());
    return false;
}

} // namespace engine
