// The Chipmunk side of a body: creating, re-shaping and re-typing its cpBody and cpShapes.
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

#include <chipmunk/chipmunk.h>
#include <chipmunk/chipmunk_unsafe.h>
#include <cmath>

namespace engine {

namespace {

// A dynamic body whose shapes give it no mass still needs one to move.
constexpr double kFallbackMass = 1.0;

// Ignores the gravity Chipmunk passes in and integrates with zero instead, so damping and applied
// forces still act on the body.
void integrateWithoutGravity(cpBody* body, cpVect, cpFloat damping, cpFloat dt) {
    cpBodyUpdateVelocity(body, cpvzero, damping, dt);
}

// A shape's points and radius after the body's world scale, in the form Chipmunk takes.
struct ScaledGeometry {
    std::vector<cpVect> points;
    double radius = 0.0;
};

// Points keep the sign of each scale, so a negative one mirrors them. A radius can't stretch
// differently along two axes, so it takes the geometric mean of the absolute scales: 4 and 1
// double it, and so do -4 and 1.
ScaledGeometry scaled(const PhysicsShape& shape, float sx, float sy) {
    ScaledGeometry g;
    g.points.reserve(shape.getPoints().size());
    for (const Vec2& p : shape.getPoints()) {
        g.points.push_back(cpv(static_cast<double>(p.x) * sx, static_cast<double>(p.y) * sy));
    }
    g.radius = shape.getRadius() * std::sqrt(std::fabs(static_cast<double>(sx) * sy));
    return g;
}

// Area and moment about the body's origin of a shape of unit density.
void unitMass(PhysicsShape::Type type, const ScaledGeometry& g, double& area, double& moment) {
    // With unit density the area is also the mass, so it is passed as the mass to each moment
    // function. Shapes away from the origin get a larger moment through their points.
    switch (type) {
    case PhysicsShape::Type::CIRCLE:
        area = cpAreaForCircle(0.0, g.radius);
        moment = cpMomentForCircle(area, 0.0, g.radius, g.points[0]);
        return;
    case PhysicsShape::Type::EDGESEGMENT:
        area = cpAreaForSegment(g.points[0], g.points[1], g.radius);
        moment = cpMomentForSegment(area, g.points[0], g.points[1], g.radius);
        return;
    case PhysicsShape::Type::BOX:
    case PhysicsShape::Type::POLYGON: {
        const int n = static_cast<int>(g.points.size());
        // The area of a polygon is signed by its winding, which mirroring flips, hence the
        // absolute values. A flat polygon has zero area and would make the moment formula divide
        // by zero, so it reports no moment.
        area = std::fabs(cpAreaForPoly(n, g.points.data(), 0.0));
        moment =
            area > 0.0 ? std::fabs(cpMomentForPoly(area, n, g.points.data(), cpvzero, 0.0)) : 0.0;
        return;
    }
    }
    area = moment = 0.0;
}

// The new shape is tied to the body but is not yet in any space; the caller adds it.
cpShape* newChipmunkShape(cpBody* body, PhysicsShape::Type type, ScaledGeometry& g) {
    switch (type) {
    case PhysicsShape::Type::CIRCLE:
        return cpCircleShapeNew(body, g.radius, g.points[0]);
    case PhysicsShape::Type::EDGESEGMENT:
        return cpSegmentShapeNew(body, g.points[0], g.points[1], g.radius);
    case PhysicsShape::Type::BOX:
    case PhysicsShape::Type::POLYGON:
        // Chipmunk takes the convex hull, which also fixes the winding after mirroring.
        return cpPolyShapeNew(body, static_cast<int>(g.points.size()), g.points.data(),
                              cpTransformIdentity, 0.0);
    }
    return nullptr;
}

// Changes the geometry of a live shape in place, so its user data, material and filter survive.
// Bounding boxes and the body's mass are left stale; rebuildShapes refreshes both afterwards.
void reshapeChipmunkShape(cpShape* s, PhysicsShape::Type type, ScaledGeometry& g) {
    switch (type) {
    case PhysicsShape::Type::CIRCLE:
        cpCircleShapeSetRadius(s, g.radius);
        cpCircleShapeSetOffset(s, g.points[0]);
        return;
    case PhysicsShape::Type::EDGESEGMENT:
        cpSegmentShapeSetEndpoints(s, g.points[0], g.points[1]);
        cpSegmentShapeSetRadius(s, g.radius);
        return;
    case PhysicsShape::Type::BOX:
    case PhysicsShape::Type::POLYGON:
        cpPolyShapeSetVerts(s, static_cast<int>(g.points.size()), g.points.data(),
                            cpTransformIdentity);
        return;
    }
}

} // namespace

// Needs _world and the world scale to be set already, with position in the space's frame and angle
// in radians. NONE is treated as DYNAMIC.
void PhysicsBody::createChipmunkObjects(Mode mode, const Vec2& position, float angle) {
    cpSpace* space = _world->getSpace();
    switch (mode) {
    case Mode::STATIC:
        _cpBody = cpBodyNewStatic();
        break;
    case Mode::KINEMATIC:
        _cpBody = cpBodyNewKinematic();
        break;
    case Mode::DYNAMIC:
    case Mode::NONE:
        mode = Mode::DYNAMIC;
        // A placeholder mass and moment; updateMass replaces them once the shapes exist.
        _cpBody = cpBodyNew(kFallbackMass, INFINITY);
        break;
    }
    _mode = mode;
    cpBodySetUserData(_cpBody, this);
    if (!_gravityEnabled) {
        cpBodySetVelocityUpdateFunc(_cpBody, integrateWithoutGravity);
    }
    // Placed before its shapes go in, so a static body is indexed where it stands.
    cpBodySetPosition(_cpBody, cpv(position.x, position.y));
    cpBodySetAngle(_cpBody, angle);
    cpSpaceAddBody(space, _cpBody);
    for (auto& shape : _shapes) {
        ScaledGeometry g = scaled(*shape, _worldScaleX, _worldScaleY);
        shape->_cpShape = newChipmunkShape(_cpBody, shape->_type, g);
        cpShapeSetUserData(shape->_cpShape, shape.get());
        cpShapeSetElasticity(shape->_cpShape, shape->_material.restitution);
        cpShapeSetFriction(shape->_cpShape, shape->_material.friction);
    }
    // Filters go on before the shapes enter the space, so none is ever there with Chipmunk's
    // default filter, which accepts everything.
    updateShapeFilters();
    for (auto& shape : _shapes) {
        cpSpaceAddShape(space, shape->_cpShape);
    }
    // A dynamic body takes up the stored velocities, including those saved by
    // destroyChipmunkObjects. A static one tells the world which categories it has and reaches.
    if (_mode == Mode::DYNAMIC) {
        updateMass();
        cpBodySetVelocity(_cpBody, cpv(_velocity.x, _velocity.y));
        cpBodySetAngularVelocity(_cpBody, _rotationEnabled ? _angularVelocity : 0.0f);
    } else if (_mode == Mode::STATIC) {
        _world->staticAdmitted(combinedCategory(), combinedReach());
    }
}

// Shapes leave the space before the body does, and each is removed before it is freed, since the
// space would otherwise hold dangling pointers. Resetting _mode to NONE lets a body that had
// become kinematic be considered for static again when it is recreated.
void PhysicsBody::destroyChipmunkObjects() {
    if (!_cpBody) {
        return;
    }
    cpSpace* space = cpBodyGetSpace(_cpBody);
    // Keep the last velocities, so a body taken out and put back carries on.
    if (_mode == Mode::DYNAMIC) {
        const cpVect v = cpBodyGetVelocity(_cpBody);
        _velocity = {static_cast<float>(v.x), static_cast<float>(v.y)};
        _angularVelocity = static_cast<float>(cpBodyGetAngularVelocity(_cpBody));
    }
    for (auto& shape : _shapes) {
        if (!shape->_cpShape) {
            continue;
        }
        if (space) {
            cpSpaceRemoveShape(space, shape->_cpShape);
        }
        cpShapeFree(shape->_cpShape);
        shape->_cpShape = nullptr;
    }
    if (space) {
        cpSpaceRemoveBody(space, _cpBody);
    }
    cpBodyFree(_cpBody);
    _cpBody = nullptr;
    _mode = Mode::NONE;
    _placed = false;
    _moving = false;
}

// Static is open only to a body that has no Chipmunk object yet or is static already. One that was
// dynamic or kinematic becomes or stays kinematic, even if the world would allow static.
PhysicsBody::Mode PhysicsBody::wantedMode() const {
    if (_dynamic) {
        return Mode::DYNAMIC;
    }
    if (_mode == Mode::NONE || _mode == Mode::STATIC) {
        return staticEligible() ? Mode::STATIC : Mode::KINEMATIC;
    }
    return Mode::KINEMATIC;
}

// Converts the existing cpBody in place, keeping its shapes. It does nothing without a body or
// when the mode is unchanged.
void PhysicsBody::applyMode(Mode mode) {
    if (!_cpBody || mode == _mode || mode == Mode::NONE) {
        return;
    }
    cpBodyType type = CP_BODY_TYPE_DYNAMIC;
    switch (mode) {
    case Mode::STATIC:
        type = CP_BODY_TYPE_STATIC;
        break;
    case Mode::KINEMATIC:
        type = CP_BODY_TYPE_KINEMATIC;
        break;
    case Mode::DYNAMIC:
    case Mode::NONE:
        break;
    }
    const Mode before = _mode;
    // Chipmunk recomputes mass and moment from its own shape masses when a body turns dynamic, and
    // zeroes the velocity when it turns static or kinematic. That is why the dynamic case below
    // sets mass and velocity again.
    cpBodySetType(_cpBody, type);
    _mode = mode;
    _moving = false;
    switch (mode) {
    case Mode::DYNAMIC:
        // It starts with its own velocity, not the carrying speed it had as a follower.
        updateMass();
        cpBodySetVelocity(_cpBody, cpv(_velocity.x, _velocity.y));
        cpBodySetAngularVelocity(_cpBody, _rotationEnabled ? _angularVelocity : 0.0f);
        break;
    case Mode::STATIC:
        _world->staticAdmitted(combinedCategory(), combinedReach());
        break;
    case Mode::KINEMATIC:
        // Clearing the stored velocities means a later return to dynamic starts from rest. A body
        // coming from static keeps its stored ones.
        if (before == Mode::DYNAMIC) {
            // Now it only follows its node: it stops where it is.
            _velocity = Vec2::ZERO;
            _angularVelocity = 0.0f;
        }
        break;
    case Mode::NONE:
        break;
    }
}

// Without a cpBody the flags are simply dropped, because createChipmunkObjects builds everything
// from the current fields. The mode is settled first, as rebuildShapes chooses its indexing and
// mass work by _mode. Each flag is cleared before its work, so a change raised meanwhile stays
// pending.
void PhysicsBody::applyPendingChanges() {
    if (!_cpBody) {
        _modeDirty = _shapesDirty = false;
        return;
    }
    if (_modeDirty) {
        _modeDirty = false;
        applyMode(wantedMode());
    }
    if (_shapesDirty) {
        _shapesDirty = false;
        rebuildShapes();
    }
}

void PhysicsBody::rebuildShapes() {
    if (!_cpBody) {
        return;
    }
    for (auto& shape : _shapes) {
        if (shape->_cpShape) {
            ScaledGeometry g = scaled(*shape, _worldScaleX, _worldScaleY);
            reshapeChipmunkShape(shape->_cpShape, shape->_type, g);
        }
    }
    if (cpSpace* space = cpBodyGetSpace(_cpBody)) {
        // Moving shapes are re-indexed every step anyway; static ones only on request.
        if (_mode == Mode::STATIC) {
            cpSpaceReindexShapesForBody(space, _cpBody);
        } else {
            for (auto& shape : _shapes) {
                cpShapeCacheBB(shape->_cpShape);
            }
        }
    }
    // Mass from density follows the area: doubling both scales makes it four times as large.
    updateMass();
}

// Sums mass and moment over the shapes, then keeps the moment as a ratio to mass so that an
// explicit _mass rescales it. With density 2 and area 50 the shapes give 100; a _mass of 10 leaves
// the ratio alone and cuts the moment to a tenth.
void PhysicsBody::updateMass() {
    if (!_cpBody || _mode != Mode::DYNAMIC) {
        return;
    }
    double densityMass = 0.0;
    double densityMoment = 0.0;
    double areaTotal = 0.0;
    double areaMoment = 0.0;
    for (auto& shape : _shapes) {
        const ScaledGeometry g = scaled(*shape, _worldScaleX, _worldScaleY);
        double area = 0.0;
        double moment = 0.0;
        unitMass(shape->_type, g, area, moment);
        // A negative density counts as zero, so it can't take mass away from the other shapes.
        const double density = std::max(0.0f, shape->_material.density);
        densityMass += density * area;
        densityMoment += density * moment;
        areaTotal += area;
        areaMoment += moment;
    }
    // The moment per unit of mass, from the densities where they give any mass.
    double mass = densityMass;
    // When no density gives mass, the shapes are weighted by area alone; when there is no area
    // either, the ratio is 1.
    double momentPerMass = densityMass > 0.0 ? densityMoment / densityMass
                                             : (areaTotal > 0.0 ? areaMoment / areaTotal : 1.0);
    if (_mass > 0.0f) {
        mass = _mass;
    } else if (!(mass > 0.0) || !std::isfinite(mass)) {
        mass = kFallbackMass;
    }
    cpBodySetMass(_cpBody, mass);
    const double moment = mass * momentPerMass;
    // An infinite moment makes the body impossible to turn. It serves both for disabled rotation
    // and for a moment that is zero or not finite.
    cpBodySetMoment(_cpBody,
                    _rotationEnabled && moment > 0.0 && std::isfinite(moment) ? moment : INFINITY);
}

// The union over all shapes, because a body is static or not as a whole: categories 1 and 4 give
// 5.
uint32_t PhysicsBody::combinedCategory() const {
    uint32_t c = 0;
    for (auto& s : _shapes) {
        c |= s->_category;
    }
    return c;
}

// Every category that some shape wants to collide with or be told about.
uint32_t PhysicsBody::combinedReach() const {
    uint32_t r = 0;
    for (auto& s : _shapes) {
        r |= s->_collision | s->_contactTest;
    }
    return r;
}

// A body without a world is never eligible, so wantedMode falls back to kinematic for it.
bool PhysicsBody::staticEligible() const {
    return _world && _world->staticAllowed(combinedCategory(), combinedReach());
}

void PhysicsBody::updateShapeFilters() {
    if (!_world) {
        return;
    }
    // All shapes are reported to the world before any mask is built, so listenersOf is asked only
    // after this body's own filters are noted.
    for (auto& s : _shapes) {
        _world->noteFilter(s->_category, s->_contactTest);
    }
    // Chipmunk keeps a pair only if each mask contains the other's category. If a shape of
    // category 2 tests for contact with category 1, and that one has empty masks, the pair
    // survives only when listenersOf(1) supplies the 2.
    for (auto& s : _shapes) {
        if (s->_cpShape) {
            // Pairs that can neither collide nor be heard are dropped by Chipmunk's filter,
            // before any callback; the exact rules are applied when a pair begins.
            const uint32_t mask =
                s->_collision | s->_contactTest | _world->listenersOf(s->_category);
            cpShapeSetFilter(s->_cpShape, cpShapeFilterNew(CP_NO_GROUP, s->_category, mask));
        }
    }
    // New masks can make a static body ineligible. The switch to kinematic is only flagged here
    // and carried out by applyPendingChanges.
    if (_mode == Mode::STATIC && !staticEligible()) {
        _modeDirty = true;
        _world->bodyChanged(this);
    }
}

} // namespace engine
