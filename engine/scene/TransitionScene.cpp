#include "engine/scene/TransitionScene.h"

#include "engine/input/EventDispatcher.h"
#include "engine/system/Director.h"

namespace engine {

namespace {
// Back where a scene stands when no transition moves it.
void resetPlacement(Scene* scene) {
    scene->setPosition(Vec2::ZERO);
    scene->setScale(1.0f);
    scene->setRotation(0.0f);
}
} // namespace

bool TransitionScene::initWithDuration(float duration, Scene* inScene) {
    if (!inScene || !Scene::init()) {
        return false;
    }
    _duration = duration;
    _inScene = inScene;
    _outScene = Director::getInstance()->getRunningScene();
    if (!_outScene) {
        // The first scene of the run: slide in over nothing.
        _outScene = Scene::create();
        _outScene->onEnter();
    }
    return _inScene != _outScene;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    getEventDispatcher()->setEnabled(false);
    _outScene->onExitTransitionDidStart();
    _inScene->onEnter();
    startTransition();
}

void TransitionScene::finish() {
    if (_finished) {
        return;
    }
    _finished = true;
    _inScene->setVisible(true);
    resetPlacement(_inScene);
    _outScene->setVisible(false);
    resetPlacement(_outScene);
    // Next frame, so the last step of the slide is drawn first.
    scheduleOnce([this](float) { Director::getInstance()->replaceScene(_inScene.get()); }, 0.0f,
                 "transition.finish");
}

void TransitionScene::onExit() {
    Scene::onExit();
    // A transition cut short must not finish later.
    _inScene->stopAllActionsByTag(kSlideActionTag);
    getEventDispatcher()->setEnabled(true);
    if (_outScene->isRunning()) {
        _outScene->onExit();
    }
    if (_finished) {
        // Hidden only while the slide covered it: a pushed-over scene is shown again when it is
        // popped back, with or without a transition.
        _outScene->setVisible(true);
        _inScene->onEnterTransitionDidFinish();
    } else if (_inScene->isRunning()) {
        // Replaced before it ended: the incoming scene never arrived, so it leaves too.
        _inScene->onExit();
    }
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (_cleanupOutScene) {
        _outScene->cleanup();
    }
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentToWorld,
                            const DrawState& parentState) {
    Scene::visit(renderer, parentToWorld, parentState);
    if (isInSceneOnTop()) {
        _outScene->visit(renderer, parentToWorld, parentState);
        _inScene->visit(renderer, parentToWorld, parentState);
    } else {
        _inScene->visit(renderer, parentToWorld, parentState);
        _outScene->visit(renderer, parentToWorld, parentState);
    }
}

void TransitionScene::stepPhysics(float dt) {
    if (_inScene) {
        _inScene->stepPhysics(dt);
    }
}

} // namespace engine
