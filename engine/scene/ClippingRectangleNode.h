#pragma once

#include "engine/scene/Node.h"

namespace engine {

// Draws its children only inside a rectangle of its own space. The rectangle may change
// every frame (the stamping ball re-clips itself as it moves). Under rotation the clip is
// the rectangle's axis-aligned bounds on screen.
class ClippingRectangleNode : public Node {
public:
    static ClippingRectangleNode* create();
    static ClippingRectangleNode* create(const Rect& clippingRegion);

    void setClippingRegion(const Rect& clippingRegion) { _clippingRegion = clippingRegion; }
    const Rect& getClippingRegion() const { return _clippingRegion; }
    // When off, the node draws like a plain node.
    void setClippingEnabled(bool enabled) { _clippingEnabled = enabled; }
    bool isClippingEnabled() const { return _clippingEnabled; }

    void visit(Renderer& renderer, const AffineTransform& parentToWorld,
               const DrawState& parentState) override;
    std::string getDescription() const override;

protected:
    ClippingRectangleNode() = default;

private:
    Rect _clippingRegion;
    bool _clippingEnabled = true;
};

} // namespace engine
