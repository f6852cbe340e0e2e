#pragma once

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

#include <vector>

namespace engine {

// Solid shapes drawn in the node's own space: discs, filled polygons, segments. Shapes
// accumulate until clear(). Colours carry their own alpha, multiplied by the node's displayed
// opacity and tinted by its displayed colour.
class DrawNode : public Node {
public:
    // Line width in points, used by drawLine / drawPoly and the default polygon border.
    static DrawNode* create(float defaultLineWidth = 2.0f);

    // A filled disc.
    void drawDot(const Vec2& position, float radius, const Color4F& color);
    // A filled polygon (convex or not, without self-crossings), with an optional border
    // centred on its edges.
    void drawPolygon(const Vec2* vertices, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawSolidPoly(const Vec2* vertices, int count, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color);
    // A thick segment with round ends; the width is 2 x radius.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    // A segment of the current line width with square ends.
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    // An outline through the points, closed or open, of the current line width.
    void drawPoly(const Vec2* vertices, int count, bool closed, const Color4F& color);

    void clear();
    void setLineWidth(float width) { _lineWidth = width; }
    float getLineWidth() const { return _lineWidth; }
    bool isEmpty() const { return _indices.empty(); }
    // Bounds of everything drawn so far, in node space (empty when nothing is drawn).
    Rect getDrawnBounds() const;

    void draw(Renderer& renderer, const AffineTransform& toWorld, const DrawState& state) override;
    std::string getDescription() const override;

    // Segments per full circle for a disc of this radius (in points).
    static int circleSegments(float radius);

protected:
    DrawNode() = default;

private:
    struct Vertex {
        Vec2 position;
        Color4F color;
    };
    int addVertex(const Vec2& position, const Color4F& color);
    void addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, const Color4F& color);
    void addThickLine(const Vec2& from, const Vec2& to, float width, const Color4F& color);

    std::vector<Vertex> _vertices;
    std::vector<int> _indices;
    std::vector<RenderVertex> _scratch;
    float _lineWidth = 2.0f;
};

} // namespace engine
