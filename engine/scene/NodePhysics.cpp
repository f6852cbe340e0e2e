#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

// The body follows the node into and out of its scene's world. A node holds one reference to
// its body; the world holds another while the body is in it.

void Node::setPhysicsBody(PhysicsBody* body) {
    if (body == _physicsBody) {
        return;
    }
    RefPtr<PhysicsBody> keep(body);
    if (body && body->getNode()) {
        // A body belongs to one node at a time.
        body->getNode()->setPhysicsBody(nullptr);
    }
    physicsDetach();
    if (body) {
        body->retain();
        _physicsBody = body;
        body->attachToNode(this);
        if (_running) {
            physicsOnEnter();
        }
    }
}

void Node::physicsOnEnter() {
    if (!_physicsBody) {
        return;
    }
    Scene* scene = getScene();
    if (PhysicsWorld* world = scene ? scene->getPhysicsWorld() : nullptr) {
        world->addBody(_physicsBody);
    }
}

void Node::physicsOnExit() {
    if (_physicsBody && _physicsBody->getWorld()) {
        _physicsBody->getWorld()->removeBody(_physicsBody);
    }
}

void Node::physicsDetach() {
    if (!_physicsBody) {
        return;
    }
    PhysicsBody* body = _physicsBody;
    _physicsBody = nullptr;
    body->detachFromNode();
    body->release();
}

} // namespace engine
