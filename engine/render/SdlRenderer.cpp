#include "engine/render/SdlRenderer.h"

#include "engine/core/Log.h"
#include "engine/media/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <vector>

namespace engine {

static_assert(sizeof(RenderVertex) == sizeof(SDL_Vertex), "RenderVertex must match SDL_Vertex");
static_assert(offsetof(RenderVertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(RenderVertex, u) == offsetof(SDL_Vertex, tex_coord));

namespace {

using QuadCorners = std::array<int, 4>;

// The corners a, b, c, d of the triangles (a, b, c) (a, c, d) at t, when the pair draws a
// rectangle with its edges along the axes.
bool alignedQuadCorners(const RenderVertex* v, const int* t, QuadCorners& corners) {
    if (t[3] != t[0] || t[4] != t[2]) {
        return false; // not the triangle pair of a quad
    }
    corners = {t[0], t[1], t[2], t[5]};
    const RenderVertex& a = v[corners[0]];
    const RenderVertex& b = v[corners[1]];
    const RenderVertex& c = v[corners[2]];
    const RenderVertex& d = v[corners[3]];
    return (a.y == b.y && b.x == c.x && c.y == d.y && d.x == a.x) ||
           (a.x == b.x && b.y == c.y && c.x == d.x && d.y == a.y);
}

// SDL's software renderer copies two triangles that make an axis-aligned rectangle as a
// rectangle, truncating its origin and its size separately: at any scale but 1 that opens
// one-pixel seams between neighbouring tiles. Such rectangles go onto whole pixels first, so
// that neighbours share their rounded edge.
void snapRectangles(RenderVertex* v, const int* indices, int indexCount) {
    for (int i = 0; i + 6 <= indexCount; i += 6) {
        QuadCorners corners;
        if (!alignedQuadCorners(v, indices + i, corners)) {
            continue;
        }
        for (const int k : corners) {
            v[k].x = std::round(v[k].x);
            v[k].y = std::round(v[k].y);
        }
    }
}

// SDL's software triangles lose their texture coordinates when a large one reaches far past
// the surface (a turning backdrop scaled past the screen came out as streaks): such triangles
// are cut into quarters until each lies inside or has no edge longer than this, in pixels.
constexpr float kSoftwareMaxEdge = 256.0f;

struct OutputSize {
    float w;
    float h;
};

RenderVertex midpoint(const RenderVertex& a, const RenderVertex& b) {
    RenderVertex m = a;
    m.x = (a.x + b.x) / 2;
    m.y = (a.y + b.y) / 2;
    m.u = (a.u + b.u) / 2;
    m.v = (a.v + b.v) / 2;
    return m;
}

bool longEdge(const RenderVertex& a, const RenderVertex& b) {
    return std::fabs(a.x - b.x) > kSoftwareMaxEdge || std::fabs(a.y - b.y) > kSoftwareMaxEdge;
}

bool outside(const RenderVertex& a, OutputSize size) {
    return a.x < 0 || a.y < 0 || a.x > size.w || a.y > size.h;
}

// Upright rectangles (the strips, tiles, pictures) take SDL's copy path, which keeps even
// repeated texture coordinates; cutting them would send them down the triangle path instead.
bool uprightEdge(const RenderVertex& a, const RenderVertex& b) {
    constexpr float kSamePixel = 0.5f;
    return std::fabs(a.x - b.x) < kSamePixel || std::fabs(a.y - b.y) < kSamePixel;
}

bool needsCut(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c,
              OutputSize size) {
    return (outside(a, size) || outside(b, size) || outside(c, size)) &&
           (longEdge(a, b) || longEdge(b, c) || longEdge(c, a)) &&
           !(uprightEdge(a, b) || uprightEdge(b, c) || uprightEdge(c, a));
}

constexpr int kMaxCutDepth = 6;

// How many times a triangle is halved along every edge before no part needs cutting.
int cutDepth(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c, OutputSize size,
             int depth) {
    if (depth >= kMaxCutDepth || !needsCut(a, b, c, size)) {
        return depth;
    }
    const RenderVertex ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
    return std::max({cutDepth(a, ab, ca, size, depth + 1), cutDepth(ab, b, bc, size, depth + 1),
                     cutDepth(ca, bc, c, size, depth + 1), cutDepth(ab, bc, ca, size, depth + 1)});
}

void splitEvenly(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c, int levels,
                 std::vector<RenderVertex>& out) {
    if (levels <= 0) {
        out.insert(out.end(), {a, b, c});
        return;
    }
    const RenderVertex ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
    splitEvenly(a, ab, ca, levels - 1, out);
    splitEvenly(ab, b, bc, levels - 1, out);
    splitEvenly(ca, bc, c, levels - 1, out);
    splitEvenly(ab, bc, ca, levels - 1, out);
}

int rootOf(std::vector<int>& parent, int i) {
    while (parent[i] != i) {
        parent[i] = parent[parent[i]];
        i = parent[i];
    }
    return i;
}

// The triangles cut small enough for the software renderer, as a plain list; empty when none
// needs cutting. The triangles of one picture (those sharing corners) are all cut to the same
// depth: cut unevenly, a shared edge got a midpoint on one side only, and the rasteriser left
// dotted seams across the turning results backdrop.
std::vector<RenderVertex> splitLongTriangles(const RenderVertex* v, const int* indices,
                                             int indexCount, int vertexCount, OutputSize size) {
    std::vector<RenderVertex> out;
    bool needed = false;
    for (int i = 0; i + 2 < indexCount && !needed; i += 3) {
        needed = needsCut(v[indices[i]], v[indices[i + 1]], v[indices[i + 2]], size);
    }
    if (!needed) {
        return out;
    }
    std::vector<int> parent(static_cast<size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        parent[static_cast<size_t>(i)] = i;
    }
    for (int i = 0; i + 2 < indexCount; i += 3) {
        const int root = rootOf(parent, indices[i]);
        parent[static_cast<size_t>(rootOf(parent, indices[i + 1]))] = root;
        parent[static_cast<size_t>(rootOf(parent, indices[i + 2]))] = root;
    }
    std::vector<int> depth(static_cast<size_t>(vertexCount), 0);
    for (int i = 0; i + 2 < indexCount; i += 3) {
        int& d = depth[static_cast<size_t>(rootOf(parent, indices[i]))];
        d = std::max(d, cutDepth(v[indices[i]], v[indices[i + 1]], v[indices[i + 2]], size, 0));
    }
    for (int i = 0; i + 2 < indexCount; i += 3) {
        splitEvenly(v[indices[i]], v[indices[i + 1]], v[indices[i + 2]],
                    depth[static_cast<size_t>(rootOf(parent, indices[i]))], out);
    }
    return out;
}

// A picture drawn upright in one colour: the (a, b, c) (a, c, d) pair of an axis-aligned
// rectangle whose texture coordinates run along its edges (backwards when mirrored).
struct UprightQuad {
    SDL_Rect dst;
    float uLeft, vTop, uRight, vBottom;
    Color4B color;
};

bool sameColor(const Color4B& a, const Color4B& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool uprightQuad(const RenderVertex* v, const int* t, UprightQuad& q) {
    QuadCorners corners;
    if (!alignedQuadCorners(v, t, corners)) {
        return false;
    }
    const RenderVertex& a = v[corners[0]];
    const RenderVertex& c = v[corners[2]];
    if (a.x == c.x || a.y == c.y) {
        return false;
    }
    const float minX = std::min(a.x, c.x), maxX = std::max(a.x, c.x);
    const float minY = std::min(a.y, c.y), maxY = std::max(a.y, c.y);
    // a and c are opposite corners.
    q.uLeft = a.x == minX ? a.u : c.u;
    q.uRight = a.x == minX ? c.u : a.u;
    q.vTop = a.y == minY ? a.v : c.v;
    q.vBottom = a.y == minY ? c.v : a.v;
    for (const int k : corners) {
        const RenderVertex& corner = v[k];
        const float u = corner.x == minX ? q.uLeft : q.uRight;
        const float tv = corner.y == minY ? q.vTop : q.vBottom;
        if (corner.u != u || corner.v != tv || !sameColor(corner.color, a.color)) {
            return false; // turned texture or shaded corners: drawn as triangles
        }
    }
    q.dst =
        SDL_Rect{static_cast<int>(std::lround(minX)), static_cast<int>(std::lround(minY)), 0, 0};
    q.dst.w = static_cast<int>(std::lround(maxX)) - q.dst.x;
    q.dst.h = static_cast<int>(std::lround(maxY)) - q.dst.y;
    q.color = a.color;
    return q.dst.w > 0 && q.dst.h > 0;
}
} // namespace

SdlRenderer::~SdlRenderer() {
    release();
}

void SdlRenderer::adopt(SDL_Renderer* renderer) {
    release();
    renderer_ = renderer;
    software_ = false;
    if (renderer_) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_RendererInfo info;
        software_ =
            SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    setScaledCopies(true);
}

void SdlRenderer::setScaledCopies(bool on) {
    scaledCopies_.reset();
    if (on && software_ && renderer_) {
        scaledCopies_ = std::make_unique<ScaledCopyCache>(renderer_);
    }
}

void SdlRenderer::release() {
    if (renderer_) {
        scaledCopies_.reset(); // its textures belong to the renderer
        Texture2D::forgetRenderer(renderer_);
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
}

Size SdlRenderer::getOutputSize() const {
    int w = 0;
    int h = 0;
    if (renderer_) {
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    }
    return Size(static_cast<float>(w), static_cast<float>(h));
}

void SdlRenderer::clearOutput(const Color4B& color) {
    if (!renderer_) {
        return;
    }
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::submitTriangles(Texture2D* texture, RenderVertex* vertices, int vertexCount,
                                  const int* indices, int indexCount) {
    if (!renderer_) {
        return;
    }
    // Blending costs the software renderer more than the copy itself; opaque pictures drawn at
    // full opacity (the sky, solid tiles) do without it.
    bool opaque = !texture || texture->isOpaque();
    for (int i = 0; i < vertexCount && opaque; ++i) {
        opaque = vertices[i].color.a == 255;
    }
    const SDL_BlendMode mode = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    // Only pictures: a drawing node's meshes share vertices between triangles, so snapping
    // what looks like a quad there would move its neighbours too.
    if (software_ && texture) {
        snapRectangles(vertices, indices, indexCount);
    }
    SDL_Texture* sdlTexture = nullptr;
    if (texture) {
        sdlTexture = texture->textureFor(renderer_);
        if (!sdlTexture) {
            return; // an image that cannot be uploaded draws nothing, not a solid block
        }
        SDL_SetTextureBlendMode(sdlTexture, mode);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
    if (software_ && texture && scaledCopies_) {
        drawScaledQuads(texture, sdlTexture, vertices, vertexCount, indices, indexCount);
        return;
    }
    drawTriangles(texture, sdlTexture, vertices, vertexCount, indices, indexCount);
}

void SdlRenderer::drawTriangles(Texture2D* texture, SDL_Texture* sdlTexture, RenderVertex* vertices,
                                int vertexCount, const int* indices, int indexCount) {
    if (indexCount <= 0) {
        return;
    }
    if (software_ && texture) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        const std::vector<RenderVertex> split =
            splitLongTriangles(vertices, indices, indexCount, vertexCount,
                               {static_cast<float>(w), static_cast<float>(h)});
        if (!split.empty()) {
            SDL_RenderGeometry(renderer_, sdlTexture,
                               reinterpret_cast<const SDL_Vertex*>(split.data()),
                               static_cast<int>(split.size()), nullptr, 0);
            return;
        }
    }
    SDL_RenderGeometry(renderer_, sdlTexture, reinterpret_cast<const SDL_Vertex*>(vertices),
                       vertexCount, indices, indexCount);
}

void SdlRenderer::drawScaledQuads(Texture2D* texture, SDL_Texture* sdlTexture,
                                  RenderVertex* vertices, int vertexCount, const int* indices,
                                  int indexCount) {
    // Scaled pictures come from their copies, the rest goes to SDL as it came, in order.
    pendingIndices_.clear();
    int i = 0;
    while (i + 3 <= indexCount) {
        if (i + 6 <= indexCount && drawScaledCopy(texture, vertices, indices + i, [&] {
                drawTriangles(texture, sdlTexture, vertices, vertexCount, pendingIndices_.data(),
                              static_cast<int>(pendingIndices_.size()));
                pendingIndices_.clear();
            })) {
            i += 6;
            continue;
        }
        pendingIndices_.insert(pendingIndices_.end(), indices + i, indices + i + 3);
        i += 3;
    }
    drawTriangles(texture, sdlTexture, vertices, vertexCount, pendingIndices_.data(),
                  static_cast<int>(pendingIndices_.size()));
}

bool SdlRenderer::drawScaledCopy(Texture2D* texture, const RenderVertex* vertices, const int* quad,
                                 const std::function<void()>& drawBefore) {
    UprightQuad q;
    if (!uprightQuad(vertices, quad, q)) {
        return false;
    }
    const float texW = static_cast<float>(texture->getPixelsWide());
    const float texH = static_cast<float>(texture->getPixelsHigh());
    const int x0 = static_cast<int>(std::lround(std::min(q.uLeft, q.uRight) * texW));
    const int x1 = static_cast<int>(std::lround(std::max(q.uLeft, q.uRight) * texW));
    const int y0 = static_cast<int>(std::lround(std::min(q.vTop, q.vBottom) * texH));
    const int y1 = static_cast<int>(std::lround(std::max(q.vTop, q.vBottom) * texH));
    ScaledCopyCache::Request request;
    request.texture = texture;
    request.source = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    request.exactSource =
        SDL_FRect{std::min(q.uLeft, q.uRight) * texW, std::min(q.vTop, q.vBottom) * texH,
                  std::fabs(q.uRight - q.uLeft) * texW, std::fabs(q.vBottom - q.vTop) * texH};
    request.width = q.dst.w;
    request.height = q.dst.h;
    request.flipX = q.uLeft > q.uRight;
    request.flipY = q.vTop > q.vBottom;
    if (request.source.w <= 0 || request.source.h <= 0 ||
        (request.source.w == q.dst.w && request.source.h == q.dst.h)) {
        return false; // unscaled: SDL copies it 1:1 already
    }
    SDL_Rect cut{0, 0, q.dst.w, q.dst.h};
    // A repeated texture is drawn in parts that change as it scrolls: one copy of it whole.
    const bool whole = texture->isRepeatX() || texture->isRepeatY();
    const ScaledCopyCache::Copy* copy =
        whole ? scaledCopies_->findWhole(request, cut) : scaledCopies_->find(request);
    if (!copy) {
        return false;
    }
    drawBefore();
    SDL_SetTextureColorMod(copy->texture, q.color.r, q.color.g, q.color.b);
    SDL_SetTextureAlphaMod(copy->texture, q.color.a);
    for (const ScaledCopyCache::Band& band : copy->bands) {
        const int top = std::max(band.y0, cut.y);
        const int bottom = std::min(band.y1, cut.y + cut.h);
        if (top >= bottom || band.kind == ScaledCopyCache::RowKind::Transparent) {
            continue;
        }
        const bool opaque = band.kind == ScaledCopyCache::RowKind::Opaque && q.color.a == 255;
        SDL_SetTextureBlendMode(copy->texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        const SDL_Rect from{cut.x, top, cut.w, bottom - top};
        const SDL_Rect to{q.dst.x, q.dst.y + (top - cut.y), q.dst.w, bottom - top};
        SDL_RenderCopy(renderer_, copy->texture, &from, &to);
    }
    return true;
}

void SdlRenderer::fillPixelRect(const Rect& p, const Color4B& color) {
    if (!renderer_) {
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_,
                               color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_FRect rect{p.origin.x, p.origin.y, p.size.width, p.size.height};
    if (software_) {
        // Whole pixels, for the same reason as snapRectangles.
        rect.x = std::round(p.getMinX());
        rect.y = std::round(p.getMinY());
        rect.w = std::round(p.getMaxX()) - rect.x;
        rect.h = std::round(p.getMaxY()) - rect.y;
    }
    SDL_RenderFillRectF(renderer_, &rect);
}

void SdlRenderer::applyClip(const Rect* pixelRect) {
    if (!renderer_) {
        return;
    }
    if (!pixelRect) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect rect{static_cast<int>(pixelRect->origin.x), static_cast<int>(pixelRect->origin.y),
                  static_cast<int>(pixelRect->size.width),
                  static_cast<int>(pixelRect->size.height)};
    if (rect.w <= 0 || rect.h <= 0) {
        // SDL treats an empty clip as "no clip"; a one-pixel clip off screen hides everything.
        rect = SDL_Rect{-2, -2, 1, 1};
    }
    SDL_RenderSetClipRect(renderer_, &rect);
}

void SdlRenderer::endFrame() {
    Renderer::endFrame();
    if (scaledCopies_) {
        scaledCopies_->endFrame();
    }
}

void SdlRenderer::presentOutput() {
    if (renderer_) {
        SDL_RenderPresent(renderer_);
    }
}

bool SdlRenderer::saveScreenshot(const std::string& path) {
    if (!renderer_) {
        logError("cannot write the screenshot %s: the renderer has no output", path.c_str());
        return false;
    }
    Size size = getOutputSize();
    SDL_Surface* shot =
        SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(size.width),
                                       static_cast<int>(size.height), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) {
        log("renderer: cannot make a screenshot surface: %s", SDL_GetError());
        return false;
    }
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                   shot->pitch) == 0 &&
              IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok) {
        logError("cannot write the screenshot %s: %s", path.c_str(), SDL_GetError());
    }
    SDL_FreeSurface(shot);
    return ok;
}

} // namespace engine
