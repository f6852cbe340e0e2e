/*
 * Confines a node's whole visit to one rectangle by pushing a clip on the renderer before the
 * plain node walk and popping it right after, so the two calls must stay paired.
 */
#include "engine/scene/ClippingRectangleNode.h"

#include "engine/render/Renderer.h"

namespace engine {

ClippingRectangleNode* ClippingRectangleNode::create() {
    return create(Rect());
}

ClippingRectangleNode* ClippingRectangleNode::create(const Rect& clippingRegion) {
    auto* node = new ClippingRectangleNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->_clippingRegion = clippingRegion;
    node->autorelease();
    return node;
}

void ClippingRectangleNode::visit(Renderer& renderer, const AffineTransform& parentToWorld,
                                  const DrawState& parentState) {
    if (!_visible || !_clippingEnabled) {
        Node::visit(renderer, parentToWorld, parentState);
        return;
    }
    // Used only to carry the rectangle from node space to the renderer's; Node::visit still takes
    // parentToWorld, just as in the unclipped path.
    const AffineTransform toWorld = getNodeToParentTransform().concat(parentToWorld);
    renderer.pushClipRect(toWorld.apply(_clippingRegion));
    Node::visit(renderer, parentToWorld, parentState);
    renderer.popClipRect();
}

std::string ClippingRectangleNode::getDescription() const {
    return "ClippingRectangleNode";
}

} // namespace engine
