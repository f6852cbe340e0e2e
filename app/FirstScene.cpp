#include "app/FirstScene.h"

#include "screens/LogoScene.h"

// A first launch starts at the logo.
engine::Scene* createFirstScene() {
    return LogoScene::createScene();
}
