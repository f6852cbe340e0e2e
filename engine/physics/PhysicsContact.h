#pragma once

#include "engine/physics/PhysicsContactData.h"

#include <cstdint>

struct cpArbiter;

namespace engine {

class Node;
class PhysicsBody;
class PhysicsShape;
class PhysicsWorld;

// One touching pair of shapes, from the moment they begin to touch until they separate. The
// listeners receive the same object in each callback of that pair.
class PhysicsContact {
public:
    enum class EventCode { NONE, BEGIN, PRESOLVE, POSTSOLVE, SEPARATE };

    PhysicsShape* getShapeA() const { return _shapeA; }
    PhysicsShape* getShapeB() const { return _shapeB; }
    PhysicsBody* getBodyA() const;
    PhysicsBody* getBodyB() const;
    Node* getNodeA() const;
    Node* getNodeB() const;
    EventCode getEventCode() const { return _eventCode; }

    // The contact points of the current step; after separation, those last seen.
    const PhysicsContactData* getContactData() const;

    PhysicsContact(const PhysicsContact&) = delete;
    PhysicsContact& operator=(const PhysicsContact&) = delete;

private:
    friend class PhysicsWorld;

    PhysicsContact(PhysicsWorld* world, PhysicsShape* a, PhysicsShape* b, bool collides,
                   bool reports);
    void enter(cpArbiter* arbiter, EventCode code);
    void leave();

    PhysicsWorld* _world;
    PhysicsShape* _shapeA;
    PhysicsShape* _shapeB;
    // Fixed for the life of the contact: whether the masks let the pair collide, and whether
    // they let the listeners hear of it.
    bool _collides;
    bool _reports;
    // What begin answered; false keeps the pair apart until it separates.
    bool _accepted = true;
    EventCode _eventCode = EventCode::NONE;
    cpArbiter* _arbiter = nullptr;
    mutable bool _dataValid = false;
    mutable PhysicsContactData _data;
};

} // namespace engine
