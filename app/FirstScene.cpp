#include "app/FirstScene.h"

#include "game/DirectLevel.h"

// The first level stands in until the logo scene exists.
engine::Scene* createFirstScene() {
    return createDirectLevelScene(kFirstLevel);
}
