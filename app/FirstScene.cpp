#include "app/FirstScene.h"

#include "engine/scene/Scene.h"

// A placeholder until the logo scene exists.
engine::Scene* createFirstScene() {
    return engine::Scene::create();
}
