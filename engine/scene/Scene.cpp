/*
 * Sets up a scene the size of the Director's visible area; its position places the bottom-left
 * corner, while the anchor stays at the middle. A failed init yields null.
 */
#include "engine/scene/Scene.h"

#include "engine/system/Director.h"

namespace engine {

Scene::Scene() {
    _ignoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

Scene::~Scene() = default;

Scene* Scene::create() {
    Scene* scene = new Scene();
    if (scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

std::string Scene::getDescription() const {
    return "Scene";
}

} // namespace engine
