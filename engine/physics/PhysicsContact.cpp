/*
 * Represents one pair of shapes in contact and works out its contact points only when asked. enter
 * lends it Chipmunk's arbiter for one event and leave drops it, so getContactData can compute
 * points only between the two; at other times it returns the last ones stored. Points are
 * converted by the world's toScene, while the normal is copied unconverted.
 */
#include "engine/physics/PhysicsContact.h"

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"

#include <chipmunk/chipmunk.h>

namespace engine {

PhysicsContact::PhysicsContact(PhysicsWorld* world, PhysicsShape* a, PhysicsShape* b, bool collides,
                               bool reports)
    : _world(world), _shapeA(a), _shapeB(b), _collides(collides), _reports(reports) {}

PhysicsBody* PhysicsContact::getBodyA() const {
    return _shapeA ? _shapeA->getBody() : nullptr;
}
PhysicsBody* PhysicsContact::getBodyB() const {
    return _shapeB ? _shapeB->getBody() : nullptr;
}

Node* PhysicsContact::getNodeA() const {
    PhysicsBody* body = getBodyA();
    return body ? body->getNode() : nullptr;
}

Node* PhysicsContact::getNodeB() const {
    PhysicsBody* body = getBodyB();
    return body ? body->getNode() : nullptr;
}

void PhysicsContact::enter(cpArbiter* arbiter, EventCode code) {
    _arbiter = arbiter;
    _eventCode = code;
    // Separated shapes have no points left; keep the last ones seen.
    if (code != EventCode::SEPARATE) {
        _dataValid = false;
    }
}

void PhysicsContact::leave() {
    _arbiter = nullptr;
}

// The first call after enter fills the cache and later calls reuse it. The result is never null,
// and the pointer refers to storage that a later event overwrites.
const PhysicsContactData* PhysicsContact::getContactData() const {
    if (_arbiter && !_dataValid && _eventCode != EventCode::SEPARATE) {
        const cpContactPointSet set = cpArbiterGetContactPointSet(_arbiter);
        _data.count = std::min(set.count, PhysicsContactData::POINT_MAX);
        for (int i = 0; i < _data.count; ++i) {
            // Each shape has its own surface point, and the one reported lies halfway: x of 10 and
            // 12 gives 11 before conversion.
            const cpVect mid = cpvlerp(set.points[i].pointA, set.points[i].pointB, 0.5);
            _data.points[i] = _world->toScene(mid.x, mid.y);
        }
        _data.normal = {static_cast<float>(set.normal.x), static_cast<float>(set.normal.y)};
        _dataValid = true;
    }
    return &_data;
}

} // namespace engine
