#include "app/FirstScene.h"

#include "app/DemoScene.h"

// The demo stands in until the logo scene exists.
engine::Scene* createFirstScene() {
    return DemoScene::create();
}
