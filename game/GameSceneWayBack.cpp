/*
 * Makes a black scene that leaves itself through a callback run once, which picks the way out only
 * then: a pop, else the main menu, else the end of the run with code 1.
 */
#include "game/GameSceneWayBack.h"

#include "engine/core/Log.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/system/Director.h"
#include "ui/SceneRouter.h"

engine::Scene* createWayBackScene(int level) {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) {
        return nullptr;
    }
    if (auto* dark = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255))) {
        scene->addChild(dark);
    }
    // Put off with a delay of 0, because the caller has yet to receive the scene and show it.
    scene->scheduleOnce(
        [level](float) {
            engine::Director* director = engine::Director::getInstance();
            // This scene is itself on the stack by now, so a size of 1 means there is nothing
            // beneath to pop to.
            if (director->getSceneStackSize() > 1) {
                engine::log("GameScene: level %d could not be built; back to the previous scene",
                            level);
                director->popScene();
            } else if (SceneRouter* router = SceneRouter::installed()) {
                engine::log("GameScene: level %d could not be built; back to the menu", level);
                if (engine::Scene* back = router->mainMenuScene()) {
                    director->replaceScene(back);
                }
            } else {
                engine::logError("level %d cannot be played and there is nothing to go back to; "
                                 "ending the run",
                                 level);
                director->end(1);
            }
        },
        0.0f, "way_back");
    return scene;
}
