/*
 * Holds a shape's material, masks and unscaled geometry, and passes changes on to Chipmunk. Each
 * material setter stores its value and then runs materialChanged, which updates the live Chipmunk
 * shape and the body's mass; each mask setter ends in filterChanged, which has the body redo its
 * filters. With neither a body nor a Chipmunk shape, the setters just store the value.
 */
#include "engine/physics/PhysicsShape.h"

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

#include <chipmunk/chipmunk.h>

namespace engine {

PhysicsShape::PhysicsShape(Type type, std::vector<Vec2> points, float radius,
                           const PhysicsMaterial& material)
    : _type(type), _points(std::move(points)), _radius(radius), _material(material) {}

PhysicsShape::~PhysicsShape() = default;

void PhysicsShape::setMaterial(const PhysicsMaterial& material) {
    _material = material;
    materialChanged();
}

void PhysicsShape::setDensity(float density) {
    _material.density = density;
    materialChanged();
}

void PhysicsShape::setRestitution(float restitution) {
    _material.restitution = restitution;
    materialChanged();
}

void PhysicsShape::setFriction(float friction) {
    _material.friction = friction;
    materialChanged();
}

void PhysicsShape::setCategoryBitmask(int bitmask) {
    // The cast keeps the bit pattern, so -1 becomes 0xffffffff, every category.
    _category = static_cast<uint32_t>(bitmask);
    filterChanged();
}

void PhysicsShape::setCollisionBitmask(int bitmask) {
    _collision = static_cast<uint32_t>(bitmask);
    filterChanged();
}

void PhysicsShape::setContactTestBitmask(int bitmask) {
    _contactTest = static_cast<uint32_t>(bitmask);
    filterChanged();
}

void PhysicsShape::materialChanged() {
    if (_cpShape) {
        cpShapeSetElasticity(_cpShape, _material.restitution);
        cpShapeSetFriction(_cpShape, _material.friction);
    }
    if (_body) {
        _body->updateMass();
    }
}

void PhysicsShape::filterChanged() {
    if (_body) {
        _body->updateShapeFilters();
    }
}

Rect PhysicsShape::getBoundingBox() const {
    if (_cpShape && _body && _body->getWorld()) {
        const cpBB bb = cpShapeGetBB(_cpShape);
        // Just the corner is shifted by the frame origin; width and height are the same in both
        // coordinate systems.
        const Vec2 lo = _body->getWorld()->toScene(bb.l, bb.b);
        return Rect(lo.x, lo.y, static_cast<float>(bb.r - bb.l), static_cast<float>(bb.t - bb.b));
    }
    if (_type == Type::CIRCLE) {
        const Vec2 c = _points.empty() ? Vec2::ZERO : _points[0];
        return Rect(c.x - _radius, c.y - _radius, 2 * _radius, 2 * _radius);
    }
    Rect r;
    // Starting from the first point's square keeps the default Rect out of the union. Points (10,
    // 10) and (20, 10) with radius 1 give a box at (9, 9), 12 wide and 2 high.
    bool first = true;
    for (const Vec2& p : _points) {
        Rect dot(p.x - _radius, p.y - _radius, 2 * _radius, 2 * _radius);
        r = first ? dot : r.unionWithRect(dot);
        first = false;
    }
    return r;
}

} // namespace engine
