#include "engine/scene/Scene.h"

namespace engine {

// The physics module fills these in.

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
    return init();
}

void Scene::stepPhysics(float) {}

} // namespace engine
