#pragma once

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

class PhysicsWorld;

// The root of a tree the Director runs; its content size is the visible size.
class Scene : public Node {
public:
    static Scene* create();
    static Scene* createWithPhysics();
    bool init() override;
    bool initWithPhysics();
    ~Scene() override;

    PhysicsWorld* getPhysicsWorld() const { return _physicsWorld; }
    // The physics slot of the frame; does nothing without a world.
    virtual void stepPhysics(float dt);

    std::string getDescription() const override;

protected:
    Scene();

    PhysicsWorld* _physicsWorld = nullptr;
    // Owns the world (as a plain Ref, so this header needs no physics); it goes before the
    // children do.
    RefPtr<Ref> _physicsWorldOwner;
};

} // namespace engine
