#include "engine/system/Director.h"

#include "engine/action/ActionManager.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Clock.h"
#include "engine/input/EventDispatcher.h"
#include "engine/media/TextureCache.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "engine/system/Scheduler.h"

#include <cmath>

namespace engine {

namespace {
Director* sInstance = nullptr;

// A frame longer than this (a stall, a debugger stop) counts as one ordinary frame, so the
// physics does not jump.
constexpr float kMaxFrameSeconds = 0.2f;

// The running scene leaves the screen.
void exitScene(Scene* scene) {
    if (scene->isRunning()) {
        scene->onExitTransitionDidStart();
        scene->onExit();
    }
}

// A scene that was waiting (pending or under the top of the stack) is thrown away.
void discardScene(Scene* scene) {
    if (scene->isRunning()) {
        scene->onExit();
    }
    scene->cleanup();
}
} // namespace

Director* Director::getInstance() {
    if (!sInstance) {
        sInstance = new Director();
    }
    return sInstance;
}

Director* Director::peekInstance() {
    return sInstance;
}

void Director::destroyInstance() {
    if (sInstance) {
        sInstance->reset();
        Director* dying = sInstance;
        // Nodes released below must still find the managers through the instance.
        delete dying;
        sInstance = nullptr;
    }
}

Director::Director() {
    createManagers();
}

Director::~Director() {
    // Managers go before the instance pointer: node destructors look them up.
    auto dispatcher = std::move(_eventDispatcher);
    auto actions = std::move(_actionManager);
    auto scheduler = std::move(_scheduler);
    actions.reset();
    scheduler.reset();
    dispatcher.reset();
}

void Director::createManagers() {
    _scheduler = std::make_unique<Scheduler>();
    _actionManager = std::make_unique<ActionManager>();
    _eventDispatcher = std::make_unique<EventDispatcher>();
    ActionManager* actions = _actionManager.get();
    _scheduler->scheduleUpdate(actions, Scheduler::PRIORITY_SYSTEM, false,
                               [actions](float dt) { actions->update(dt); });
}

void Director::setNotificationNode(Node* node, std::function<void(float dt)> step) {
    RefPtr<Node> keep(node);
    _notificationStep = keep ? std::move(step) : nullptr;
    if (_notificationNode == keep) {
        return;
    }
    if (_notificationNode) {
        if (_notificationNode->isRunning()) {
            _notificationNode->onExit();
        }
        _notificationNode->cleanup();
    }
    _notificationNode = keep;
    if (_notificationNode && !_notificationNode->isRunning()) {
        _notificationNode->onEnter();
        _notificationNode->onEnterTransitionDidFinish();
    }
}

void Director::purgeScenes() {
    setNotificationNode(nullptr);
    RefPtr<Scene> running = _runningScene;
    if (_runningScene) {
        exitScene(_runningScene);
        _runningScene->cleanup();
    }
    _runningScene = nullptr;
    _nextScene = nullptr;
    auto stack = std::move(_sceneStack);
    _sceneStack.clear();
    for (auto& scene : stack) {
        if (scene != running) {
            scene->cleanup();
        }
    }
    stack.clear();
}

void Director::reset() {
    purgeScenes();
    {
        std::lock_guard lock(_tasksMutex);
        _tasks.clear();
    }
    AutoreleasePool::current()->clear();
    // Old managers die after the new ones are in place, so late node destructors find a
    // working (empty) manager.
    auto oldScheduler = std::move(_scheduler);
    auto oldActions = std::move(_actionManager);
    auto oldDispatcher = std::move(_eventDispatcher);
    createManagers();
    oldActions.reset();
    oldScheduler.reset();
    oldDispatcher.reset();
    AutoreleasePool::current()->clear();

    _sendCleanupToScene = false;
    _releaseUnusedTextures = false;
    _frameSize = kDefaultSize;
    _designSize = kDefaultSize;
    _policy = ResolutionPolicy::FIXED_HEIGHT;
    updateVisibleArea();
    _animationInterval = kDefaultAnimationInterval;
    _deltaTime = 0.0f;
    _lastFrameTime = -1.0;
    _nextDeltaTimeZero = true;
    _totalFrames = 0;
    _paused = false;
    _invalid = false;
    _purgeRequested = false;
    _exitStatus = 0;
    _frameEndHandler = nullptr;
    _notificationStep = nullptr;
    _ended = false;
    _renderer = nullptr;
    _inputHandler = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Scene stack

void Director::runWithScene(Scene* scene) {
    if (!scene || _runningScene || !_sceneStack.empty()) {
        return;
    }
    pushScene(scene);
    startAnimation();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        return;
    }
    if (_sceneStack.empty()) {
        runWithScene(scene);
        return;
    }
    if (scene == _nextScene.get()) {
        return;
    }
    if (_nextScene) {
        // A change already pending this frame never ran: drop it.
        discardScene(_nextScene);
        _nextScene = nullptr;
    }
    _sendCleanupToScene = true;
    if (auto* transition = dynamic_cast<TransitionScene*>(scene)) {
        transition->setCleanupOutScene(true);
    }
    _sceneStack.back() = scene;
    _nextScene = scene;
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        return;
    }
    _sendCleanupToScene = false;
    _sceneStack.emplace_back(scene);
    _nextScene = scene;
}

void Director::popScene() {
    if (_sceneStack.empty()) {
        return;
    }
    _sceneStack.pop_back();
    if (_sceneStack.empty()) {
        end();
        return;
    }
    _sendCleanupToScene = true;
    _nextScene = _sceneStack.back();
}

void Director::popToRootScene() {
    popToSceneStackLevel(1);
}

void Director::popToSceneStackLevel(int level) {
    if (level <= 0) {
        end();
        return;
    }
    if (static_cast<size_t>(level) >= _sceneStack.size()) {
        return;
    }
    // Scenes above the level that are not running are cleaned up here; the running one leaves
    // through the usual scene change.
    while (_sceneStack.size() > static_cast<size_t>(level)) {
        RefPtr<Scene> top = _sceneStack.back();
        _sceneStack.pop_back();
        if (top != _runningScene) {
            discardScene(top);
        }
    }
    _sendCleanupToScene = true;
    _nextScene = _sceneStack.back();
}

void Director::setNextScene() {
    RefPtr<Scene> next = std::move(_nextScene);
    _nextScene = nullptr;
    const bool nextIsTransition = dynamic_cast<TransitionScene*>(next.get()) != nullptr;

    // A transition takes the outgoing scene down itself, when it ends.
    if (!nextIsTransition && _runningScene) {
        exitScene(_runningScene);
        if (_sendCleanupToScene) {
            _runningScene->cleanup();
        }
    }
    _runningScene = next;
    // The scene a finished transition brought in has entered already.
    if (_runningScene && !_runningScene->isRunning()) {
        _runningScene->onEnter();
        _runningScene->onEnterTransitionDidFinish();
    }
    // Touches that began in the old scene do not carry over.
    _eventDispatcher->cancelAllTouches();
    // A transition still holds both scenes; the change is complete when it hands over.
    _releaseUnusedTextures = _releaseUnusedTextures || !nextIsTransition;
}

// ---------------------------------------------------------------------------------------------
// Sizes

void Director::setFrameSize(float width, float height) {
    if (width <= 0.0f || height <= 0.0f) {
        return;
    }
    _frameSize = Size(width, height);
    updateVisibleArea();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0.0f || height <= 0.0f) {
        return;
    }
    _designSize = Size(width, height);
    _policy = policy;
    updateVisibleArea();
}

void Director::updateVisibleArea() {
    const Size before = _visibleSize;
    switch (_policy) {
    case ResolutionPolicy::FIXED_HEIGHT:
        // The height is the design height; the width follows the window, in whole points.
        _scale = _frameSize.height / _designSize.height;
        _visibleSize = Size(std::ceil(_frameSize.width / _scale), _designSize.height);
        break;
    case ResolutionPolicy::FIXED_WIDTH:
        _scale = _frameSize.width / _designSize.width;
        _visibleSize = Size(_designSize.width, std::ceil(_frameSize.height / _scale));
        break;
    case ResolutionPolicy::EXACT_FIT:
        _scale = _frameSize.height / _designSize.height;
        _visibleSize = _designSize;
        break;
    }
    _visibleOrigin = Vec2::ZERO;
    if (before.width == _visibleSize.width && before.height == _visibleSize.height) {
        return;
    }
    // A scene is the size of the visible area, one waiting under another too.
    for (const RefPtr<Scene>& scene : _sceneStack) {
        if (scene) {
            scene->setContentSize(_visibleSize);
        }
    }
    for (Scene* scene : {_runningScene.get(), _nextScene.get()}) {
        if (scene) {
            scene->setContentSize(_visibleSize);
        }
    }
    if (_eventDispatcher) {
        _eventDispatcher->dispatchCustomEvent(kVisibleSizeChangedEvent);
    }
}

Vec2 Director::convertToGL(const Vec2& windowPoint) const {
    const float sx = _visibleSize.width / _frameSize.width;
    const float sy = _visibleSize.height / _frameSize.height;
    return Vec2(windowPoint.x * sx, (_frameSize.height - windowPoint.y) * sy) + _visibleOrigin;
}

// ---------------------------------------------------------------------------------------------
// Time and the frame

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0.0) {
        _animationInterval = seconds;
    }
}

void Director::pause() {
    _paused = true;
}

void Director::resume() {
    if (_paused) {
        _paused = false;
        _nextDeltaTimeZero = true;
    }
}

void Director::startAnimation() {
    _invalid = false;
    _nextDeltaTimeZero = true;
}

void Director::stopAnimation() {
    _invalid = true;
}

void Director::end() {
    _purgeRequested = true;
}

void Director::end(int exitStatus) {
    _exitStatus = exitStatus;
    end();
}

void Director::runOnMainThread(std::function<void()> task) {
    if (!task) {
        return;
    }
    std::lock_guard lock(_tasksMutex);
    _tasks.push_back(std::move(task));
}

void Director::runMainThreadTasks() {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard lock(_tasksMutex);
        tasks.swap(_tasks);
    }
    // Tasks queued by these tasks wait for the next frame.
    for (auto& task : tasks) {
        task();
    }
}

float Director::computeDeltaTime() {
    const double now = Clock::hiresTime();
    float dt = 0.0f;
    if (_nextDeltaTimeZero || _lastFrameTime < 0.0) {
        _nextDeltaTimeZero = false;
    } else {
        dt = static_cast<float>(now - _lastFrameTime);
        if (dt < 0.0f) {
            dt = 0.0f;
        } else if (dt > kMaxFrameSeconds) {
            dt = static_cast<float>(_animationInterval);
        }
    }
    _lastFrameTime = now;
    return dt;
}

void Director::mainLoop() {
    if (_ended) {
        return;
    }
    if (_purgeRequested) {
        frame(0.0f);
        return;
    }
    if (_invalid) {
        if (_notificationNode) {
            coveredFrame(computeDeltaTime());
        }
        return;
    }
    frame(computeDeltaTime());
}

void Director::mainLoop(float dt) {
    if (_ended) {
        return;
    }
    if (_invalid && !_purgeRequested) {
        if (_notificationNode) {
            coveredFrame(dt);
        }
        return;
    }
    _lastFrameTime = Clock::hiresTime();
    _nextDeltaTimeZero = false;
    frame(dt);
}

void Director::frame(float dt) {
    if (_purgeRequested) {
        _purgeRequested = false;
        purgeScenes();
        _eventDispatcher->removeAllEventListeners();
        AutoreleasePool::current()->clear();
        _ended = true;
        return;
    }
    _deltaTime = dt;

    runMainThreadTasks();
    if (_inputHandler) {
        _inputHandler();
    }
    if (!_paused) {
        _scheduler->update(dt);
        if (_runningScene) {
            RefPtr<Scene> running = _runningScene;
            running->stepPhysics(dt);
        }
    }
    stepNotification(dt);
    if (_nextScene) {
        setNextScene();
    }
    draw();
    ++_totalFrames;
    if (_frameEndHandler) {
        _frameEndHandler();
    }
    AutoreleasePool::current()->clear();
    if (_releaseUnusedTextures) {
        // After the pool: the old scene's last nodes have gone with it.
        _releaseUnusedTextures = false;
        TextureCache::getInstance()->removeUnusedTextures();
    }
}

void Director::coveredFrame(float dt) {
    // The game's own tasks, timers and physics wait for the foreground; the input handler
    // still runs so that the covering node hears its taps.
    if (_inputHandler) {
        _inputHandler();
    }
    stepNotification(dt);
    draw();
    // Drawn, so counted: a run of N frames reports N, an ad in it or not.
    ++_totalFrames;
    if (_frameEndHandler) {
        _frameEndHandler();
    }
    AutoreleasePool::current()->clear();
}

void Director::stepNotification(float dt) {
    if (_notificationNode && _notificationStep) {
        // The step may take its node down, and the step with it.
        const std::function<void(float)> step = _notificationStep;
        RefPtr<Node> keep = _notificationNode;
        step(dt);
    }
}

void Director::draw() {
    if (_renderer && _runningScene) {
        _renderer->setView(Rect(_visibleOrigin, _visibleSize));
        _renderer->beginFrame();
        _runningScene->visit(*_renderer, AffineTransform::IDENTITY, DrawState{});
        if (_notificationNode) {
            _notificationNode->visit(*_renderer, AffineTransform::IDENTITY, DrawState{});
        }
        _renderer->endFrame();
    }
}

} // namespace engine
