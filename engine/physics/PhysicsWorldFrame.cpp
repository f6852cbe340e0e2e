// The frame Chipmunk works in: scene coordinates shifted by the world position of the deepest
// node that holds every body. A camera layer above that node moves the whole level in the
// scene without moving anything inside Chipmunk.
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"

namespace engine {

Node* PhysicsWorld::commonAncestor() const {
    Node* candidate = nullptr;
    bool first = true;
    for (const auto& body : _bodies) {
        if (body->_removalPending || !body->_node) {
            continue;
        }
        Node* parent = body->_node->getParent();
        if (!parent) {
            // A body on the scene itself: only plain scene coordinates hold it.
            return nullptr;
        }
        if (first) {
            candidate = parent;
            first = false;
            continue;
        }
        while (candidate && !candidate->contains(parent)) {
            candidate = candidate->getParent();
        }
        if (!candidate) {
            return nullptr;
        }
    }
    return candidate;
}

void PhysicsWorld::noteNewBody(const PhysicsBody* body) {
    // Chosen again at once, while the old frame node is sure to be alive: from here on it is
    // an ancestor of every body's node, so it lives as long as any of them.
    const Node* parent = body->_node ? body->_node->getParent() : nullptr;
    if (!_frameNode || !parent || !_frameNode->contains(parent)) {
        Node* node = commonAncestor();
        if (node != _frameNode) {
            _frameNode = node;
            _frameChanged = true;
        }
    }
}

void PhysicsWorld::updateFrame() {
    AffineTransform linear;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    _frameOriginAtStep = Vec2::ZERO;
    if (_frameNode) {
        const AffineTransform world = _frameNode->getNodeToWorldTransform();
        linear = {world.a, world.b, world.c, world.d, 0.0f, 0.0f};
        _frameOriginAtStep = {world.tx, world.ty};
        for (const Node* n = _frameNode; n; n = n->getParent()) {
            rotation += n->getRotation();
            scaleX *= n->getScaleX();
            scaleY *= n->getScaleY();
        }
    }
    if (linear != _frameLinear) {
        _frameChanged = true;
    }
    _frameLinear = linear;
    _frameRotation = rotation;
    _frameScaleX = scaleX;
    _frameScaleY = scaleY;
}

Vec2 PhysicsWorld::frameOrigin() const {
    if (_locked) {
        return _frameOriginAtStep;
    }
    if (!_frameNode) {
        return Vec2::ZERO;
    }
    const AffineTransform world = _frameNode->getNodeToWorldTransform();
    return {world.tx, world.ty};
}

Vec2 PhysicsWorld::toScene(double x, double y) const {
    const Vec2 origin = frameOrigin();
    return {static_cast<float>(x) + origin.x, static_cast<float>(y) + origin.y};
}

void PhysicsWorld::clearParentCache() {
    for (auto& entry : _parentCache) {
        entry.node = nullptr;
    }
}

const PhysicsBody::ParentFrame& PhysicsWorld::parentFrame(const Node* parent) {
    if (!parent) {
        _rootFrame = computeParentFrame(nullptr);
        return _rootFrame;
    }
    // Bodies of one parent tend to come one after another.
    if (_parentCache[_parentCacheHit].node == parent) {
        return _parentCache[_parentCacheHit].frame;
    }
    for (size_t i = 0; i < _parentCache.size(); ++i) {
        if (_parentCache[i].node == parent) {
            _parentCacheHit = i;
            return _parentCache[i].frame;
        }
    }
    const size_t slot = _parentCacheNext;
    _parentCache[slot] = {parent, computeParentFrame(parent)};
    _parentCacheNext = (slot + 1) % _parentCache.size();
    _parentCacheHit = slot;
    return _parentCache[slot].frame;
}

PhysicsBody::ParentFrame PhysicsWorld::computeParentFrame(const Node* parent) const {
    PhysicsBody::ParentFrame frame;
    const Node* n = parent;
    // Up to the frame node, by the nodes' own transforms, so that nothing above it (the
    // camera) enters the sums.
    for (; n && n != _frameNode; n = n->getParent()) {
        frame.toFrame = frame.toFrame.concat(n->getNodeToParentTransform());
        frame.rotation += n->getRotation();
        frame.scaleX *= n->getScaleX();
        frame.scaleY *= n->getScaleY();
    }
    if (n) {
        frame.toFrame = frame.toFrame.concat(_frameLinear);
        frame.rotation += _frameRotation;
        frame.scaleX *= _frameScaleX;
        frame.scaleY *= _frameScaleY;
    } else if (_frameNode) {
        // Outside the frame node's subtree (only while the frame is being re-chosen).
        const Vec2 origin = frameOrigin();
        frame.toFrame = frame.toFrame.concat(AffineTransform::translation(-origin.x, -origin.y));
    }
    return frame;
}

} // namespace engine
