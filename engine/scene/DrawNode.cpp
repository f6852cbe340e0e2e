/*
 * Turns shapes into coloured triangles that pile up in one vertex list and one index list, both
 * kept in node space. The draw calls reduce to discs, ear-clipped polygons and one quad per thick
 * line, and each appends vertices first and then indices that point at them. At draw time the
 * vertices are transformed and tinted into a scratch buffer, while the index list is passed on as
 * it is, so vertex order must not change once indices exist.
 */
#include "engine/scene/DrawNode.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kMinCircleSegments = 12;
constexpr int kMaxCircleSegments = 128;
// Roughly one segment per this many points of circumference keeps discs round at any size.
constexpr float kCirclePointsPerSegment = 3.0f;

// Shoelace sum: positive for counter-clockwise order, negative for clockwise. The triangle (0,0),
// (1,0), (1,1) sums to 1 and gives 0.5.
float signedArea(const Vec2* v, int n) {
    float area = 0.0f;
    for (int i = 0; i < n; ++i) {
        area += v[i].cross(v[(i + 1) % n]);
    }
    return area * 0.5f;
}

// Expects a, b, c counter-clockwise. Points on an edge count as inside, so a vertex touching a
// candidate ear blocks it.
bool insideTriangle(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c) {
    const float d1 = (b - a).cross(p - a);
    const float d2 = (c - b).cross(p - b);
    const float d3 = (a - c).cross(p - c);
    return d1 >= 0 && d2 >= 0 && d3 >= 0;
}

// Ear clipping over a counter-clockwise polygon; appends index triples into `out`.
void triangulate(const Vec2* v, int n, std::vector<int>& out) {
    std::vector<int> ring(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        ring[static_cast<size_t>(i)] = i;
    }
    int guard = 0;
    // Each pass cuts one ear and restarts the scan, because removing a corner changes its
    // neighbours. A pass without an ear ends the loop.
    while (ring.size() > 3 && guard < n * n) {
        ++guard;
        bool clipped = false;
        const size_t m = ring.size();
        for (size_t i = 0; i < m; ++i) {
            const int ia = ring[(i + m - 1) % m];
            const int ib = ring[i];
            const int ic = ring[(i + 1) % m];
            if ((v[ib] - v[ia]).cross(v[ic] - v[ib]) <= 0) {
                continue; // reflex or flat corner: not an ear
            }
            bool empty = true;
            // An ear may be cut only when no other remaining corner lies in it; otherwise the
            // triangle would cover area outside the polygon.
            for (size_t j = 0; j < m && empty; ++j) {
                const int k = ring[j];
                if (k != ia && k != ib && k != ic && insideTriangle(v[k], v[ia], v[ib], v[ic])) {
                    empty = false;
                }
            }
            if (!empty) {
                continue;
            }
            out.insert(out.end(), {ia, ib, ic});
            ring.erase(ring.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) {
            break; // degenerate input: fan the rest
        }
    }
    // Normally three corners are left here and this emits the last triangle; a triangle passed in
    // skips the loop above and is emitted whole.
    for (size_t i = 1; i + 1 < ring.size(); ++i) {
        out.insert(out.end(), {ring[0], ring[i], ring[i + 1]});
    }
}

// Scales a 0..1 colour value by a 0..255 tint. The clamp keeps the result within a byte: 0.5 with
// tint 255 gives 127.5, rounded to 128, and 1.7 counts as 1.
uint8_t channel(float value, uint8_t tint) {
    const float v = std::clamp(value, 0.0f, 1.0f) * static_cast<float>(tint);
    return static_cast<uint8_t>(std::lround(v));
}

} // namespace

DrawNode* DrawNode::create(float defaultLineWidth) {
    auto* node = new DrawNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->_lineWidth = defaultLineWidth;
    node->autorelease();
    return node;
}

// Radius 10 has a circumference of about 62.8, which gives 21 segments; radius 5 would give 11 and
// is raised to 12. The upper limit is reached at a radius of about 61.
int DrawNode::circleSegments(float radius) {
    const int wanted =
        static_cast<int>(std::ceil(2.0f * kPi * std::fabs(radius) / kCirclePointsPerSegment));
    return std::clamp(wanted, kMinCircleSegments, kMaxCircleSegments);
}

// Returns the new vertex's index, which is what the index list stores.
int DrawNode::addVertex(const Vec2& position, const Color4F& color) {
    _vertices.push_back({position, color});
    return static_cast<int>(_vertices.size()) - 1;
}

// Corners must go round the outline in order, since the quad is split along the a-c diagonal into
// a-b-c and a-c-d.
void DrawNode::addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d,
                       const Color4F& color) {
    const int i0 = addVertex(a, color);
    const int i1 = addVertex(b, color);
    const int i2 = addVertex(c, color);
    const int i3 = addVertex(d, color);
    _indices.insert(_indices.end(), {i0, i1, i2, i0, i2, i3});
}

void DrawNode::addThickLine(const Vec2& from, const Vec2& to, float width, const Color4F& color) {
    const Vec2 along = to - from;
    const float length = along.length();
    // Leaves before the division by length below, so coincident points add nothing.
    if (length <= 0.0f || width <= 0.0f) {
        return;
    }
    // The line's perpendicular, scaled to half the width. From (0,0) to (10,0) with width 2 it is
    // (0,1), so the quad spans y from -1 to 1.
    const Vec2 normal = Vec2(-along.y, along.x) * (0.5f * width / length);
    addQuad(from + normal, to + normal, to - normal, from - normal, color);
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
    if (radius <= 0.0f) {
        return;
    }
    const int segments = circleSegments(radius);
    const int centre = addVertex(position, color);
    for (int i = 0; i < segments; ++i) {
        const float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        addVertex(position + Vec2(std::cos(angle), std::sin(angle)) * radius, color);
    }
    for (int i = 0; i < segments; ++i) {
        // A fan round the centre vertex. The rim starts at centre + 1, and the modulo joins the
        // last rim vertex back to the first.
        _indices.insert(_indices.end(), {centre, centre + 1 + i, centre + 1 + (i + 1) % segments});
    }
}

void DrawNode::drawPolygon(const Vec2* vertices, int count, const Color4F& fillColor,
                           float borderWidth, const Color4F& borderColor) {
    if (vertices == nullptr || count < 3) {
        return;
    }
    // Works on a copy, so the winding can be reversed without touching the caller's array.
    std::vector<Vec2> points(vertices, vertices + count);
    // Ear clipping tells convex corners by a positive cross product, so clockwise input has to be
    // turned round first.
    if (signedArea(points.data(), count) < 0) {
        std::reverse(points.begin(), points.end());
    }
    if (fillColor.a > 0.0f) {
        // The triangulation numbers the points from 0; adding base moves those indices to where
        // this polygon's vertices start in the shared list.
        const int base = static_cast<int>(_vertices.size());
        for (const Vec2& p : points) {
            addVertex(p, fillColor);
        }
        std::vector<int> local;
        triangulate(points.data(), count, local);
        for (int index : local) {
            _indices.push_back(base + index);
        }
    }
    // Independent of the fill, so a transparent fill with a visible border draws just the outline.
    // Border quads come after the fill in the index list.
    if (borderWidth > 0.0f && borderColor.a > 0.0f) {
        for (int i = 0; i < count; ++i) {
            addThickLine(points[static_cast<size_t>(i)],
                         points[static_cast<size_t>((i + 1) % count)], borderWidth, borderColor);
        }
    }
}

void DrawNode::drawSolidPoly(const Vec2* vertices, int count, const Color4F& color) {
    drawPolygon(vertices, count, color, 0.0f, Color4F());
}

// The corners may be given in either order: if the destination lies left of or below the origin,
// drawPolygon puts the winding right.
void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const Vec2 corners[4] = {origin, Vec2(destination.x, origin.y), destination,
                             Vec2(origin.x, destination.y)};
    drawSolidPoly(corners, 4, color);
}

void DrawNode::drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color) {
    const Vec2 corners[3] = {p1, p2, p3};
    drawSolidPoly(corners, 3, color);
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    if (radius <= 0.0f) {
        return;
    }
    // With equal end points this adds no quad, but the two discs still leave a dot.
    addThickLine(from, to, 2.0f * radius, color);
    drawDot(from, radius, color);
    drawDot(to, radius, color);
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    addThickLine(from, to, _lineWidth, color);
}

void DrawNode::drawPoly(const Vec2* vertices, int count, bool closed, const Color4F& color) {
    if (vertices == nullptr || count < 2) {
        return;
    }
    // Three points make three edges when closed and two when open; the modulo below matters only
    // for the closing edge.
    const int edges = closed ? count : count - 1;
    for (int i = 0; i < edges; ++i) {
        addThickLine(vertices[i], vertices[(i + 1) % count], _lineWidth, color);
    }
}

// Both lists go together, since indices left behind would point at vertices that are gone. The
// line width stays.
void DrawNode::clear() {
    _vertices.clear();
    _indices.clear();
}

// Rescans every vertex on each call. Border and line widths are included, because the stored
// vertices are already the widened outline.
Rect DrawNode::getDrawnBounds() const {
    if (_vertices.empty()) {
        return Rect();
    }
    float x0 = _vertices[0].position.x, x1 = x0;
    float y0 = _vertices[0].position.y, y1 = y0;
    for (const Vertex& v : _vertices) {
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& toWorld, const DrawState& state) {
    if (_indices.empty() || state.opacity == 0) {
        return;
    }
    // Culls by the transformed bounds before any vertex is converted.
    if (!renderer.isVisible(toWorld.apply(getDrawnBounds()))) {
        return;
    }
    const float opacity = static_cast<float>(state.opacity) / 255.0f;
    // The scratch buffer is a member so that its storage is reused from frame to frame. It matches
    // the vertex list one to one, which keeps the stored indices valid.
    _scratch.resize(_vertices.size());
    for (size_t i = 0; i < _vertices.size(); ++i) {
        const Vertex& v = _vertices[i];
        RenderVertex& out = _scratch[i];
        const Vec2 world = toWorld.apply(v.position);
        out.x = world.x;
        out.y = world.y;
        // The node's colour tints red, green and blue, while opacity affects only alpha: alpha 0.5
        // at opacity 128 comes out as 64.
        out.color = Color4B(channel(v.color.r, state.color.r), channel(v.color.g, state.color.g),
                            channel(v.color.b, state.color.b), channel(v.color.a * opacity, 255));
        out.u = 0.0f;
        out.v = 0.0f;
    }
    renderer.drawSolidTriangles(_scratch.data(), static_cast<int>(_scratch.size()), _indices.data(),
                                static_cast<int>(_indices.size()));
}

std::string DrawNode::getDescription() const {
    return "DrawNode";
}

} // namespace engine
