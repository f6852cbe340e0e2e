#include "engine/scene/Node.h"

namespace engine {

// The physics module fills these in: the body follows the node into and out of the world.

void Node::setPhysicsBody(PhysicsBody* body) {
    _physicsBody = body;
}

void Node::physicsOnEnter() {}

void Node::physicsOnExit() {}

void Node::physicsDetach() {}

} // namespace engine
