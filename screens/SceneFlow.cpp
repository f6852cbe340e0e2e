/*
 * Moves the game between its screens through the Director and names the screen on show.
 * pushForward and replaceAll both wrap the target in a slide, so for a while the running scene is
 * a transition, which runningScreenName has to look through. ScreensRouter only creates scenes;
 * showing them is left to whoever asked. installScreens hands that router to SceneRouter.
 */
#include "screens/SceneFlow.h"

#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "engine/scene/TransitionSlideInL.h"
#include "engine/scene/TransitionSlideInR.h"
#include "engine/system/Director.h"
#include "engine/system/UserDefault.h"
#include "game/GameScene.h"
#include "screens/GameoverScene.h"
#include "screens/HelpScene.h"
#include "screens/LevelSelectionScene.h"
#include "screens/LogoScene.h"
#include "screens/MenuScene.h"
#include "screens/OptionsScene.h"
#include "services/SavedKeys.h"
#include "services/Utils.h"
#include "ui/SceneRouter.h"

namespace SceneFlow {

// A null scene is ignored, so the player stays on the current screen.
void pushForward(engine::Scene* scene) {
    if (scene) {
        engine::Director::getInstance()->pushScene(
            engine::TransitionSlideInR::create(kTransitionSeconds, scene));
    }
}

void replaceAll(engine::Scene* scene, bool forward) {
    // Checked before the stack is touched: a null scene must not cost the scenes below the running
    // one.
    if (!scene) {
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    // The scenes under the running one are dropped now; the running one leaves through the
    // transition as usual.
    director->popToRootScene();
    // The two slides are unrelated pointer types to the conditional operator, so one is cast to
    // their common base.
    engine::Scene* transition =
        forward ? static_cast<engine::Scene*>(
                      engine::TransitionSlideInR::create(kTransitionSeconds, scene))
                : engine::TransitionSlideInL::create(kTransitionSeconds, scene);
    director->replaceScene(transition);
}

std::map<std::string, std::string> maxlevParams() {
    // With nothing saved the level is 0, giving {"maxlev", "0"}.
    const int maxLevel =
        engine::UserDefault::getInstance()->getIntegerForKey(SavedKeys::SAVED_MAX_LEVEL, 0);
    return {{"maxlev", std::to_string(maxLevel)}};
}

std::string runningScreenName() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (auto* transition = dynamic_cast<engine::TransitionScene*>(scene)) {
        scene = transition->getInScene();
    }
    // Catches both no running scene and a transition whose incoming scene is null.
    if (!scene) {
        return {};
    }
    // The screens are children of the scene, so a child's type tells which one it is; the first
    // match wins.
    for (engine::Node* child : scene->getChildren()) {
        if (dynamic_cast<LogoScene*>(child)) {
            return "logo";
        }
        if (dynamic_cast<MenuScene*>(child)) {
            return "main menu";
        }
        if (dynamic_cast<LevelSelectionScene*>(child)) {
            return "level map";
        }
        if (dynamic_cast<GameoverScene*>(child)) {
            return "results";
        }
        if (dynamic_cast<OptionsScene*>(child)) {
            return "options";
        }
        if (dynamic_cast<HelpScene*>(child)) {
            return "help";
        }
        if (dynamic_cast<GameScene*>(child)) {
            return "level";
        }
    }
    return {};
}

namespace {

// The scenes the level and the popups lead to: the results at a level's end, the main menu
// (also the way back of a level that cannot be built), a new level and the help book.
class ScreensRouter final : public SceneRouter {
public:
    engine::Scene* mainMenuScene() override { return MenuScene::createScene(); }
    engine::Scene* levelScene(int level) override { return GameScene::createScene(level); }
    engine::Scene* helpScene() override { return HelpScene::createScene(); }
    engine::Scene* resultsScene(int won, int stars) override {
        return GameoverScene::createScene(won, stars);
    }
};

} // namespace

void installScreens() {
    // Static, so the pointer stays valid after this function returns; a repeated call installs the
    // same object.
    static ScreensRouter router;
    SceneRouter::install(&router);
}

} // namespace SceneFlow
