/*
 * Gives a scene its own physics world and forwards the frame's time step to it. If the base init
 * or the world fails, creation deletes the scene and returns null.
 */
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace engine {

Scene* Scene::createWithPhysics() {
    Scene* scene = new Scene();
    if (scene->initWithPhysics()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool Scene::initWithPhysics() {
    if (!init()) {
        return false;
    }
    PhysicsWorld* world = PhysicsWorld::create(this);
    if (!world) {
        return false;
    }
    _physicsWorldOwner = world;
    _physicsWorld = world;
    return true;
}

void Scene::stepPhysics(float dt) {
    if (_physicsWorld) {
        _physicsWorld->step(dt);
    }
}

} // namespace engine
