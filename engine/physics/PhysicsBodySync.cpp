// The node side of a body: taking the node's transform before a step, and handing the result
// back after it.
#include "engine/core/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"

#include <chipmunk/chipmunk.h>
#include <cmath>

namespace engine {

namespace {

constexpr double kDegreesToRadians = M_PI / 180.0;

// A node scaled to nothing would give Chipmunk degenerate shapes; keep a sliver of size.
constexpr float kMinimumScale = 1e-4f;

// A kinematic node that jumps farther than this (in points) within one frame was placed, not
// moved: its body jumps too, instead of sweeping through everything at a huge speed.
constexpr double kKinematicJumpDistance = 64.0;

// How far (points, or radians) a kinematic body may end a step from its node's place.
constexpr double kSnapTolerance = 1e-4;

float keepAwayFromZero(float scale) {
    if (std::fabs(scale) >= kMinimumScale) {
        return scale;
    }
    return scale < 0.0f ? -kMinimumScale : kMinimumScale;
}

} // namespace

void PhysicsBody::placeAt(const Vec2& position, float angle) {
    cpBodySetPosition(_cpBody, cpv(position.x, position.y));
    cpBodySetAngle(_cpBody, angle);
    if (_mode == Mode::STATIC) {
        cpSpaceReindexShapesForBody(_world->getSpace(), _cpBody);
    }
}

void PhysicsBody::stopMoving() {
    cpBodySetVelocity(_cpBody, cpvzero);
    cpBodySetAngularVelocity(_cpBody, 0.0);
    _moving = false;
}

void PhysicsBody::syncFromNode(const ParentFrame& parent, float dt, bool frameChanged) {
    const Node* node = _node;
    const Vec2& position = node->getPosition();
    const float rotation = node->getRotation();
    const float scaleX = node->getScaleX();
    const float scaleY = node->getScaleY();
    if (_placed && !frameChanged && position == _syncPosition && rotation == _syncRotation &&
        scaleX == _syncScaleX && scaleY == _syncScaleY && parent.toFrame == _syncParent) {
        if (_moving) {
            stopMoving(); // it stood still this frame: no more carrying speed
        }
        return;
    }
    _syncPosition = position;
    _syncRotation = rotation;
    _syncScaleX = scaleX;
    _syncScaleY = scaleY;
    _syncParent = parent.toFrame;

    const Vec2 target = parent.toFrame.apply(position);
    const float angle =
        static_cast<float>(-(static_cast<double>(parent.rotation) + rotation) * kDegreesToRadians);
    if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(angle)) {
        // Chipmunk aborts on such a body; it keeps its last place until the node is sane.
        if (!_reportedInvalid) {
            log("physics: body of node '%s' has no finite place; left where it was",
                node->getName().c_str());
            _reportedInvalid = true;
        }
        return;
    }
    _reportedInvalid = false;
    const float worldScaleX = keepAwayFromZero(parent.scaleX * scaleX);
    const float worldScaleY = keepAwayFromZero(parent.scaleY * scaleY);
    const bool rescaled = worldScaleX != _worldScaleX || worldScaleY != _worldScaleY;
    _worldScaleX = worldScaleX;
    _worldScaleY = worldScaleY;

    if (!_cpBody) {
        createChipmunkObjects(wantedMode(), target, angle);
        _placed = true;
        return;
    }
    if (rescaled) {
        rebuildShapes();
    }
    switch (_mode) {
    case Mode::DYNAMIC:
        placeAt(target, angle);
        break;
    case Mode::STATIC:
        if (!_placed || frameChanged) {
            placeAt(target, angle);
            break;
        }
        // Moved by code or an action: from now on it moves with the other kinematic bodies.
        applyMode(Mode::KINEMATIC);
        [[fallthrough]];
    case Mode::KINEMATIC: {
        const cpVect from = cpBodyGetPosition(_cpBody);
        const cpVect to = cpv(target.x, target.y);
        if (!_placed || frameChanged || !(dt > 0.0f) ||
            cpvdist(from, to) > kKinematicJumpDistance) {
            placeAt(target, angle);
            stopMoving();
            break;
        }
        // Driven by velocity over the step, so that what it carries is carried along by
        // friction; the step ends exactly where the node is.
        cpBodySetVelocity(_cpBody, cpvmult(cpvsub(to, from), 1.0 / dt));
        cpBodySetAngularVelocity(_cpBody, (angle - cpBodyGetAngle(_cpBody)) / dt);
        _target = target;
        _targetAngle = angle;
        _moving = true;
        break;
    }
    case Mode::NONE:
        break;
    }
    _placed = true;
}

void PhysicsBody::finishStep(const ParentFrame& parent) {
    if (!_cpBody) {
        return;
    }
    switch (_mode) {
    case Mode::KINEMATIC:
        // Velocity times the substeps lands on the target up to rounding; only snap (which
        // costs Chipmunk a sine and cosine) when it visibly missed.
        if (_moving) {
            const cpVect p = cpBodyGetPosition(_cpBody);
            if (std::fabs(p.x - _target.x) > kSnapTolerance ||
                std::fabs(p.y - _target.y) > kSnapTolerance ||
                std::fabs(cpBodyGetAngle(_cpBody) - _targetAngle) > kSnapTolerance) {
                cpBodySetAngle(_cpBody, _targetAngle);
                cpBodySetPosition(_cpBody, cpv(_target.x, _target.y));
            }
        }
        return;
    case Mode::DYNAMIC: {
        Node* node = _node;
        // A callback that placed the node during the step wins over the step's result.
        if (node->getPosition() != _syncPosition || node->getRotation() != _syncRotation ||
            node->getScaleX() != _syncScaleX || node->getScaleY() != _syncScaleY) {
            return;
        }
        const cpVect p = cpBodyGetPosition(_cpBody);
        const Vec2 local =
            parent.toFrame.invert().apply(Vec2(static_cast<float>(p.x), static_cast<float>(p.y)));
        node->setPosition(local);
        if (_rotationEnabled) {
            node->setRotation(static_cast<float>(-cpBodyGetAngle(_cpBody) / kDegreesToRadians) -
                              parent.rotation);
        }
        _syncPosition = node->getPosition();
        _syncRotation = node->getRotation();
        _syncParent = parent.toFrame;
        return;
    }
    case Mode::STATIC:
    case Mode::NONE:
        return;
    }
}

} // namespace engine
