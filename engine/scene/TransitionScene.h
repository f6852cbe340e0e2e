#pragma once

#include "engine/core/RefPtr.h"
#include "engine/scene/Scene.h"

namespace engine {

// Runs between two scenes: the incoming one enters when the transition starts, the outgoing
// one leaves when it ends, and input stays off in between. Both scenes are drawn.
class TransitionScene : public Scene {
public:
    // Tag of the actions that carry the transition on the scenes.
    static constexpr int kSlideActionTag = 0x7a5e;

    bool initWithDuration(float duration, Scene* inScene);

    Scene* getInScene() const { return _inScene.get(); }
    Scene* getOutScene() const { return _outScene.get(); }
    float getDuration() const { return _duration; }

    // Ends the transition: the incoming scene takes the transition's place on the stack.
    void finish();

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld,
               const DrawState& parentState) override;
    // The incoming scene's timers already run under the slide; its physics runs with them, or
    // a level would slide in with its hero hanging where he starts, its enemies walking.
    void stepPhysics(float dt) override;

    // Set by the Director: a transition that replaces a scene cleans the outgoing one up.
    void setCleanupOutScene(bool cleanup) { _cleanupOutScene = cleanup; }

protected:
    TransitionScene() = default;
    // Places the scenes and starts the actions that carry the transition.
    virtual void startTransition() = 0;
    // Whether the incoming scene is drawn over the outgoing one.
    virtual bool isInSceneOnTop() const { return true; }

    RefPtr<Scene> _inScene;
    RefPtr<Scene> _outScene;
    float _duration = 0.0f;
    bool _cleanupOutScene = false;
    bool _finished = false;
};

} // namespace engine
