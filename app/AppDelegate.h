#pragma once

#include "engine/system/Application.h"

#include <array>
#include <functional>

namespace engine {
class Node;
class Scene;
} // namespace engine

// The game's application object: start-up, and the trips to the background and back.
class AppDelegate : public engine::Application {
public:
    static constexpr float kDesignWidth = 960.0f;      // points
    static constexpr float kDesignHeight = 640.0f;     // points; always the full screen height
    static constexpr float kFrameInterval = 1.0f / 60; // seconds, single precision as shipped
    static constexpr const char* kViewTitle = "Platform";
    static const std::array<const char*, 20> kPreloadedEffects;

    // Applied to every direct child of the running scene on the way to the background. The
    // default, also restored by passing an empty one, is pauseRunningLevel<GameScene>.
    using ChildPauser = std::function<void(engine::Node* child)>;
    static void setLevelPauser(ChildPauser pauser);

    // Makes the first scene: the logo, unless a run asks for another (a level, the demo).
    using SceneFactory = std::function<engine::Scene*()>;
    static void setFirstSceneFactory(SceneFactory factory);

    AppDelegate() = default;
    ~AppDelegate() override;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
