#pragma once

#include "engine/core/RefPtr.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"
#include "engine/system/ResolutionPolicy.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class ActionManager;
class EventDispatcher;
class Node;
class Renderer;
class Scene;
class Scheduler;

// The scene stack and the frame. One frame (mainLoop), in order: tasks handed over from other
// threads, input, the scheduler (actions, then updates), the physics step of the running
// scene, a pending scene change, rendering, and the autorelease pool.
class Director {
public:
    // Custom event sent whenever the visible size changes (a window resized or switched to
    // fullscreen): scenes lay themselves out again for getVisibleSize().
    static constexpr const char* kVisibleSizeChangedEvent = "director_visible_size_changed";

    static Director* getInstance();
    // The instance if one exists, without making one (for destructors).
    static Director* peekInstance();
    static void destroyInstance();

    // Drops every scene and task and starts afresh with new managers (tests).
    void reset();

    // The scene stack. Changes take effect in the next frame, before rendering. At the end of
    // a frame that changed the running scene, the textures only the cache still holds are
    // let go: what no scene on the stack, sprite frame or node uses is decoded again when next
    // asked for.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    void popToRootScene();
    void popToSceneStackLevel(int level);
    Scene* getRunningScene() const { return _runningScene.get(); }
    // A node drawn above every scene, running until it is replaced or cleared (null): what
    // must outlive a scene change, such as an ad covering the screen. While it is up it alone
    // hears the input. Its step, when given, runs every frame, also while the animation is
    // stopped: the frozen scene is still drawn under it, as the phone shows another activity
    // over a game it sent to the background.
    void setNotificationNode(Node* node, std::function<void(float dt)> step = nullptr);
    Node* getNotificationNode() const { return _notificationNode.get(); }
    size_t getSceneStackSize() const { return _sceneStack.size(); }
    bool isSendCleanupToScene() const { return _sendCleanupToScene; }

    // Sizes. The frame is the window in pixels; the design resolution is in points.
    void setFrameSize(float width, float height);
    Size getFrameSize() const { return _frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return _designSize; }
    Size getVisibleSize() const { return _visibleSize; }
    Vec2 getVisibleOrigin() const { return _visibleOrigin; }
    Size getWinSize() const { return _visibleSize; }
    // Pixels per point.
    float getContentScale() const { return _scale; }
    // Window pixels (y down, origin top-left) to design points (y up).
    Vec2 convertToGL(const Vec2& windowPoint) const;

    // Time.
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return _animationInterval; }
    float getDeltaTime() const { return _deltaTime; }
    uint64_t getTotalFrames() const { return _totalFrames; }

    // Pausing stops the scheduler, actions and physics but keeps drawing.
    void pause();
    void resume();
    bool isPaused() const { return _paused; }
    // A stopped animation runs no frames at all; starting again resumes with dt = 0.
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return !_invalid; }

    // Orderly exit: the next frame takes the scenes down and the runtime stops. A run that
    // cannot do what it was asked ends with a non-zero exit status for the process.
    void end();
    void end(int exitStatus);
    bool isEnded() const { return _ended; }
    // An end was asked for and the next frame takes the scenes down.
    bool isEnding() const { return _purgeRequested; }
    int getExitStatus() const { return _exitStatus; }

    // Runs one frame.
    void mainLoop();
    // As mainLoop, with the frame time given (headless runs and tests).
    void mainLoop(float dt);

    Scheduler* getScheduler() const { return _scheduler.get(); }
    ActionManager* getActionManager() const { return _actionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher.get(); }

    // The only way other threads hand work back; drained at the start of each frame.
    void runOnMainThread(std::function<void()> task);

    // Not owned. Without one, frames run without drawing.
    void setRenderer(Renderer* renderer) { _renderer = renderer; }
    Renderer* getRenderer() const { return _renderer; }

    // Called in the input slot of each frame (the runtime pumps window events there).
    void setInputHandler(std::function<void()> handler) { _inputHandler = std::move(handler); }
    // Called at the very end of each frame, once it is drawn and counted.
    void setFrameEndHandler(std::function<void()> handler) {
        _frameEndHandler = std::move(handler);
    }

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

private:
    Director();
    ~Director();

    void createManagers();
    void frame(float dt);
    // A frame of a stopped animation with a notification node up: only that node lives.
    void coveredFrame(float dt);
    void stepNotification(float dt);
    void draw();
    void setNextScene();
    void purgeScenes();
    void runMainThreadTasks();
    void updateVisibleArea();
    float computeDeltaTime();

    std::unique_ptr<Scheduler> _scheduler;
    std::unique_ptr<ActionManager> _actionManager;
    std::unique_ptr<EventDispatcher> _eventDispatcher;

    std::vector<RefPtr<Scene>> _sceneStack;
    RefPtr<Scene> _runningScene;
    RefPtr<Scene> _nextScene;
    RefPtr<Node> _notificationNode;
    bool _sendCleanupToScene = false;
    bool _releaseUnusedTextures = false;

    // Until the application sets its own: one design point to a pixel.
    static constexpr Size kDefaultSize{960, 640};
    static constexpr double kDefaultAnimationInterval = 1.0 / 60.0; // seconds

    Size _frameSize = kDefaultSize;
    Size _designSize = kDefaultSize;
    ResolutionPolicy _policy = ResolutionPolicy::FIXED_HEIGHT;
    Size _visibleSize = kDefaultSize;
    Vec2 _visibleOrigin;
    float _scale = 1.0f;

    double _animationInterval = kDefaultAnimationInterval;
    float _deltaTime = 0.0f;
    double _lastFrameTime = -1.0;
    bool _nextDeltaTimeZero = true;
    uint64_t _totalFrames = 0;
    bool _paused = false;
    bool _invalid = false;
    bool _purgeRequested = false;
    bool _ended = false;
    int _exitStatus = 0;

    std::mutex _tasksMutex;
    std::vector<std::function<void()>> _tasks;

    Renderer* _renderer = nullptr;
    std::function<void()> _inputHandler;
    std::function<void()> _frameEndHandler;
    std::function<void(float)> _notificationStep;
};

} // namespace engine
