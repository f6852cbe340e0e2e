/*
 * Describes a physics body that can exist with or without its Chipmunk counterpart. The factories
 * check their input, build shapes and hand them to adoptShape; the setters store the value in this
 * object and, when a Chipmunk body exists, pass it on at once or mark it dirty and notify the
 * world. Getters read the live Chipmunk value for a dynamic body and the stored one otherwise.
 * Wherever _cpBody is set, the setters that notify the world count on _world being set too.
 */
#include "engine/physics/PhysicsBody.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"

#include <chipmunk/chipmunk.h>
#include <cmath>

namespace engine {

namespace {

// NaN and infinity fail the first test, zero and negative values the second.
bool finitePositive(float v) {
    return std::isfinite(v) && v > 0.0f;
}

bool finitePoint(const Vec2& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

template <typename T> T* autoreleased(T* object) {
    object->autorelease();
    return object;
}

} // namespace

PhysicsBody::PhysicsBody() = default;

PhysicsBody::~PhysicsBody() {
    // The node and the world both hold references, so by now neither knows the body.
    destroyChipmunkObjects();
    // Something else may still hold a reference to a shape, so its pointer back to this body is
    // cleared.
    for (auto& shape : _shapes) {
        shape->_body = nullptr;
    }
}

PhysicsBody* PhysicsBody::create() {
    return autoreleased(new PhysicsBody());
}

// Takes over a freshly made shape, whatever the outcome. When a point is not finite the result is
// false and the shape dies with `owned`; otherwise the list takes its own reference before `owned`
// lets go.
bool PhysicsBody::adoptShape(PhysicsShape* shape) {
    RefPtr<PhysicsShape> owned(shape);
    shape->release(); // the creator's reference: `owned` now holds the only one
    for (const Vec2& p : shape->_points) {
        if (!finitePoint(p)) {
            return false;
        }
    }
    shape->_body = this;
    _shapes.emplace_back(shape);
    return true;
}

PhysicsBody* PhysicsBody::createBox(const Size& size, const PhysicsMaterial& material,
                                    const Vec2& offset) {
    if (!finitePositive(size.width) || !finitePositive(size.height) || !finitePoint(offset)) {
        return nullptr;
    }
    // Corners are measured from the centre: a 40x20 box with offset (5, 0) runs from (-15, -10) to
    // (25, 10).
    const float hw = size.width / 2;
    const float hh = size.height / 2;
    std::vector<Vec2> corners = {offset + Vec2(-hw, -hh), offset + Vec2(-hw, hh),
                                 offset + Vec2(hw, hh), offset + Vec2(hw, -hh)};
    auto* body = new PhysicsBody();
    body->_positionOffset = offset;
    body->adoptShape(new PhysicsShape(PhysicsShape::Type::BOX, corners, 0.0f, material));
    return autoreleased(body);
}

PhysicsBody* PhysicsBody::createCircle(float radius, const PhysicsMaterial& material,
                                       const Vec2& offset) {
    if (!finitePositive(radius) || !finitePoint(offset)) {
        return nullptr;
    }
    auto* body = new PhysicsBody();
    body->_positionOffset = offset;
    body->adoptShape(new PhysicsShape(PhysicsShape::Type::CIRCLE, {offset}, radius, material));
    return autoreleased(body);
}

PhysicsBody* PhysicsBody::createPolygon(const std::vector<Vec2>& points,
                                        const PhysicsMaterial& material, const Vec2& offset) {
    return createPolygon(points.data(), static_cast<int>(points.size()), material, offset);
}

PhysicsBody* PhysicsBody::createPolygon(const Vec2* points, int count,
                                        const PhysicsMaterial& material, const Vec2& offset) {
    // The points themselves are not checked here; adoptShape refuses any that are not finite after
    // the shift.
    if (!points || count < 3 || !finitePoint(offset)) {
        return nullptr;
    }
    std::vector<Vec2> shifted;
    shifted.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        shifted.push_back(points[i] + offset);
    }
    auto* body = new PhysicsBody();
    body->_positionOffset = offset;
    if (!body->adoptShape(
            new PhysicsShape(PhysicsShape::Type::POLYGON, std::move(shifted), 0.0f, material))) {
        // The body has not been autoreleased yet, so it can be deleted directly, which also frees
        // its shapes.
        delete body;
        return nullptr;
    }
    return autoreleased(body);
}

PhysicsBody* PhysicsBody::createEdgeSegment(const Vec2& a, const Vec2& b,
                                            const PhysicsMaterial& material, float border) {
    // A single segment is a chain of two points, so it gets the same checks and is not dynamic
    // either.
    return createEdgeChain(std::vector<Vec2>{a, b}, material, border);
}

PhysicsBody* PhysicsBody::createEdgeChain(const std::vector<Vec2>& points,
                                          const PhysicsMaterial& material, float border) {
    return createEdgeChain(points.data(), static_cast<int>(points.size()), material, border);
}

PhysicsBody* PhysicsBody::createEdgeChain(const Vec2* points, int count,
                                          const PhysicsMaterial& material, float border) {
    if (!points || count < 2 || !std::isfinite(border) || border < 0.0f) {
        return nullptr;
    }
    auto* body = new PhysicsBody();
    // Each neighbouring pair of points becomes a shape of its own, so 4 points give 3 segments.
    // The chain is not closed: that takes the first point repeated at the end.
    for (int i = 0; i + 1 < count; ++i) {
        if (!body->adoptShape(new PhysicsShape(PhysicsShape::Type::EDGESEGMENT,
                                               {points[i], points[i + 1]}, border, material))) {
            delete body;
            return nullptr;
        }
    }
    // Edges are terrain: they stay where their node puts them.
    body->_dynamic = false;
    return autoreleased(body);
}

// ---------------------------------------------------------------------------------------------
// Properties

void PhysicsBody::setDynamic(bool dynamic) {
    if (_dynamic == dynamic) {
        return;
    }
    _dynamic = dynamic;
    if (_cpBody) {
        // _mode still says what the Chipmunk body is now, and the getters go by it; only the wish
        // in _dynamic has changed so far.
        _modeDirty = true;
        _world->bodyChanged(this);
    }
}

void PhysicsBody::setRotationEnable(bool enable) {
    _rotationEnabled = enable;
    if (!enable) {
        // The spin is stopped as well, since setAngularVelocity refuses new values while rotation
        // is off and could not clear it.
        _angularVelocity = 0.0f;
        if (_cpBody) {
            cpBodySetAngularVelocity(_cpBody, 0.0);
        }
    }
    updateMass();
}

namespace {
// Chipmunk has no per-body gravity switch; this integrator leaves gravity out.
void integrateWithoutGravity(cpBody* body, cpVect, cpFloat damping, cpFloat dt) {
    // Damping and applied forces still act, because the standard integrator does the work with
    // zero in place of the gravity.
    cpBodyUpdateVelocity(body, cpvzero, damping, dt);
}
} // namespace

void PhysicsBody::setGravityEnable(bool enable) {
    // The flag is kept even without a Chipmunk body, where there is no integrator to switch yet.
    _gravityEnabled = enable;
    if (_cpBody) {
        cpBodySetVelocityUpdateFunc(_cpBody,
                                    enable ? cpBodyUpdateVelocity : integrateWithoutGravity);
    }
}

void PhysicsBody::setMass(float mass) {
    // Zero, negative and non-finite masses are ignored and the old mass stays.
    if (!finitePositive(mass)) {
        return;
    }
    _mass = mass;
    updateMass();
}

float PhysicsBody::getMass() const {
    if (_cpBody && _mode == Mode::DYNAMIC) {
        return static_cast<float>(cpBodyGetMass(_cpBody));
    }
    return _mass;
}

void PhysicsBody::setVelocity(const Vec2& velocity) {
    if (!finitePoint(velocity)) {
        return;
    }
    // Stored in every case, but handed to Chipmunk only for a dynamic body; any other body follows
    // its node.
    _velocity = velocity;
    if (_cpBody && _mode == Mode::DYNAMIC) {
        cpBodySetVelocity(_cpBody, cpv(velocity.x, velocity.y));
    }
}

Vec2 PhysicsBody::getVelocity() const {
    // A body that follows its node has no velocity of its own: what Chipmunk holds for it is
    // only the motion it gives to what it carries. Moving enemies and the carried hero read 0,
    // so nothing turns them by it.
    if (_cpBody && _mode == Mode::DYNAMIC) {
        const cpVect v = cpBodyGetVelocity(_cpBody);
        return {static_cast<float>(v.x), static_cast<float>(v.y)};
    }
    return _velocity;
}

void PhysicsBody::setAngularVelocity(float radiansPerSecond) {
    // While rotation is off even a zero is ignored; setRotationEnable has already cleared the
    // stored value.
    if (!std::isfinite(radiansPerSecond) || !_rotationEnabled) {
        return;
    }
    _angularVelocity = radiansPerSecond;
    if (_cpBody && _mode == Mode::DYNAMIC) {
        cpBodySetAngularVelocity(_cpBody, radiansPerSecond);
    }
}

float PhysicsBody::getAngularVelocity() const {
    if (_cpBody && _mode == Mode::DYNAMIC) {
        return static_cast<float>(cpBodyGetAngularVelocity(_cpBody));
    }
    return _angularVelocity;
}

// Has an effect only on a live dynamic body: unlike a velocity, an impulse given earlier is not
// stored. Chipmunk takes both the impulse and the point in the body's own frame, so on a turned
// body the push turns with it.
void PhysicsBody::applyImpulse(const Vec2& impulse) {
    if (_cpBody && _mode == Mode::DYNAMIC && finitePoint(impulse)) {
        cpBodyApplyImpulseAtLocalPoint(_cpBody, cpv(impulse.x, impulse.y), cpvzero);
    }
}

// Follows the same rules as applyImpulse, but the force acts over time: Chipmunk adds it up until
// the next velocity update, which uses it and clears it. A lasting push has to be applied for
// every step.
void PhysicsBody::applyForce(const Vec2& force) {
    if (_cpBody && _mode == Mode::DYNAMIC && finitePoint(force)) {
        cpBodyApplyForceAtLocalPoint(_cpBody, cpv(force.x, force.y), cpvzero);
    }
}

void PhysicsBody::resetForces() {
    // Clears only what has been gathered for the coming step; the velocity stays as it is.
    if (_cpBody) {
        cpBodySetForce(_cpBody, cpvzero);
        cpBodySetTorque(_cpBody, 0.0);
    }
}

// Masks are kept in the shapes, not in the body. The three setters write the same value to every
// shape and then refresh the filters, which is why the getters can answer from the first shape.
void PhysicsBody::setCategoryBitmask(int bitmask) {
    for (auto& s : _shapes) {
        s->_category = static_cast<uint32_t>(bitmask);
    }
    updateShapeFilters();
}

void PhysicsBody::setCollisionBitmask(int bitmask) {
    for (auto& s : _shapes) {
        s->_collision = static_cast<uint32_t>(bitmask);
    }
    updateShapeFilters();
}

void PhysicsBody::setContactTestBitmask(int bitmask) {
    for (auto& s : _shapes) {
        s->_contactTest = static_cast<uint32_t>(bitmask);
    }
    updateShapeFilters();
}

int PhysicsBody::getCategoryBitmask() const {
    // Without shapes the category and collision masks read as all bits set, while the contact test
    // mask reads as 0.
    return _shapes.empty() ? static_cast<int>(PhysicsShape::ALL_BITS)
                           : _shapes[0]->getCategoryBitmask();
}

int PhysicsBody::getCollisionBitmask() const {
    return _shapes.empty() ? static_cast<int>(PhysicsShape::ALL_BITS)
                           : _shapes[0]->getCollisionBitmask();
}

int PhysicsBody::getContactTestBitmask() const {
    return _shapes.empty() ? 0 : _shapes[0]->getContactTestBitmask();
}

void PhysicsBody::setPositionOffset(const Vec2& offset) {
    if (!finitePoint(offset) || offset == _positionOffset) {
        return;
    }
    // The points already contain the old offset, so only the difference is added: going from (5,
    // 0) to (8, 2) moves each point by (3, 2).
    const Vec2 delta = offset - _positionOffset;
    _positionOffset = offset;
    for (auto& s : _shapes) {
        for (Vec2& p : s->_points) {
            p += delta;
        }
    }
    if (_cpBody) {
        // The Chipmunk shapes still have the old points, so they are marked as out of date and the
        // world is told.
        _shapesDirty = true;
        _world->bodyChanged(this);
    }
}

Vec2 PhysicsBody::getPosition() const {
    // The live body comes first. Without one the node's position is carried through its parent
    // into world space; a node without a parent is taken to be there already, and with no node the
    // answer is zero.
    if (_cpBody && _world) {
        const cpVect p = cpBodyGetPosition(_cpBody);
        return _world->toScene(p.x, p.y);
    }
    if (_node) {
        const Node* parent = _node->getParent();
        return parent ? parent->convertToWorldSpace(_node->getPosition()) : _node->getPosition();
    }
    return Vec2::ZERO;
}

float PhysicsBody::getRotation() const {
    if (_cpBody && _world) {
        // Chipmunk counts radians and nodes count degrees the other way round, hence the minus: an
        // angle of pi/2 gives -90.
        return -static_cast<float>(cpBodyGetAngle(_cpBody) * 180.0 / M_PI);
    }
    return _node ? _node->getRotation() : 0.0f;
}

// ---------------------------------------------------------------------------------------------
// Node binding

void PhysicsBody::attachToNode(Node* node) {
    // Only remembers the node; no Chipmunk object is made by this call.
    _node = node;
}

void PhysicsBody::detachFromNode() {
    if (_world) {
        // The world lets go of the body first, while _node is still set.
        _world->removeBody(this);
    }
    _node = nullptr;
}

} // namespace engine
