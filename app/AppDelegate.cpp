#include "app/AppDelegate.h"

#include "app/BackgroundPause.h"
#include "app/FirstScene.h"
#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/media/AudioEngine.h"
#include "engine/scene/Scene.h"
#include "engine/system/Director.h"
#include "engine/system/UserDefault.h"
#include "game/GameScene.h"
#include "platform/WrapperX.h"
#include "screens/SceneFlow.h"
#include "services/SavedKeys.h"
#include "services/Utils.h"

#include <vector>

const std::array<const char*, 20> AppDelegate::kPreloadedEffects = {
    "sfx_chimes.mp3",     "sfx_push_button.mp3", "sfx_menu_close.mp3", "sfx_menu_open.mp3",
    "sfx_jump_start.mp3", "sfx_jump_start.mp3",  "sfx_jump_land.mp3",  "sfx_level_start.mp3",
    "sfx_enemy_kill.mp3", "sfx_star.mp3",        "sfx_cookie.mp3",     "sfx_shield.mp3",
    "sfx_chimes.mp3",     "sfx_superjump.mp3",   "sfx_key.mp3",        "sfx_flash.mp3",
    "sfx_rank1.mp3",      "sfx_rank2.mp3",       "sfx_rank3.mp3",      "sfx_bear_kill.mp3",
};

namespace {

// A running level opens its pause path when the application leaves the screen; tests swap in
// a double of the level.
AppDelegate::ChildPauser& levelPauser() {
    static AppDelegate::ChildPauser pauser = pauseRunningLevel<GameScene>;
    return pauser;
}

AppDelegate::SceneFactory& firstSceneFactory() {
    static AppDelegate::SceneFactory factory = createFirstScene;
    return factory;
}

} // namespace

void AppDelegate::setLevelPauser(ChildPauser pauser) {
    levelPauser() = pauser ? std::move(pauser) : ChildPauser(pauseRunningLevel<GameScene>);
}

void AppDelegate::setFirstSceneFactory(SceneFactory factory) {
    firstSceneFactory() = factory ? std::move(factory) : SceneFactory(createFirstScene);
}

AppDelegate::~AppDelegate() {
    Utils::closeFlurry();
}

void AppDelegate::initGLContextAttrs() {
    // Zero bits: the platform's defaults; the stencil is needed for clipping.
    engine::GLContextAttrs attrs;
    attrs.redBits = 0;
    attrs.greenBits = 0;
    attrs.blueBits = 0;
    attrs.alphaBits = 0;
    attrs.depthBits = 0;
    attrs.stencilBits = 8;
    setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    WrapperX* bridge = WrapperX::sharedWrapperX();
    // The desktop runtime has made its window (or headless surface) before launching, so
    // there is no view to create here.
    bridge->fyberInit();

    engine::Director* director = engine::Director::getInstance();
    director->setAnimationInterval(kFrameInterval);
    director->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                      engine::ResolutionPolicy::FIXED_HEIGHT);

    // The level reaches the results and the menu through these, whichever scene comes first.
    SceneFlow::installScreens();
    if (engine::Scene* first = firstSceneFactory()()) {
        director->runWithScene(first);
    }
    director->resume();

    for (const char* effect : kPreloadedEffects) {
        engine::AudioEngine::preloadEffect(effect);
    }
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::log("entered background");
    engine::Director* director = engine::Director::getInstance();
    director->pause();
    director->stopAnimation();

    if (engine::Scene* scene = director->getRunningScene()) {
        // A pause path may change the scene's children; walk a snapshot that keeps each alive.
        const std::vector<engine::RefPtr<engine::Node>> children(scene->getChildren().begin(),
                                                                 scene->getChildren().end());
        const ChildPauser& pauser = levelPauser();
        if (pauser) {
            for (const auto& child : children) {
                pauser(child.get());
            }
        }
    }

    engine::AudioEngine::pauseBackgroundMusic();
    engine::AudioEngine::pauseAllEffects();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::log("entered foreground");
    engine::Director* director = engine::Director::getInstance();
    director->resume();
    director->startAnimation();

    engine::UserDefault* store = engine::UserDefault::getInstance();
    if (store->getBoolForKey(SavedKeys::SAVED_MUSIC, true)) {
        engine::AudioEngine::resumeBackgroundMusic();
    }
    if (store->getBoolForKey(SavedKeys::SAVED_SOUND, true)) {
        engine::AudioEngine::resumeAllEffects();
    }
}
