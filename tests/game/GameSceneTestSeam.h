#pragma once

#include "game/GameScene.h"

// Test seam: the level scene's private state, for the tests that set up or read what its
// public interface does not reach (the popups it holds, the wipe, the hero's motion flags,
// the layers the camera moves).
class GameSceneTestSeam {
public:
    explicit GameSceneTestSeam(GameScene& scene)
        : pauseAlert(scene.pauseAlert), reviveAlert(scene.reviveAlert),
          loadingLabel(scene.loadingLabel), irisDot(scene.irisDot), worldLayer(scene.worldLayer),
          sky(scene.sky), backgrounds(scene.backgrounds), worldEdge(scene.worldEdge),
          waypoints(scene.waypoints), levelRunning(scene.levelRunning),
          fireEnabled(scene.fireEnabled), resting(scene.resting),
          pendingVelocity(scene.pendingVelocity), jumpSpeed(scene.jumpSpeed) {}

    PauseAlert*& pauseAlert;
    ReviveAlert*& reviveAlert;
    engine::Label*& loadingLabel;
    engine::DrawNode*& irisDot;
    engine::Layer*& worldLayer;
    engine::LayerColor*& sky;
    std::array<engine::Sprite*, 3>& backgrounds;
    engine::PhysicsBody*& worldEdge;
    std::vector<engine::Vec2>& waypoints;
    bool& levelRunning;
    bool& fireEnabled;
    bool& resting;
    engine::Vec2& pendingVelocity;
    int& jumpSpeed;
};

inline GameSceneTestSeam seam(GameScene* scene) {
    return GameSceneTestSeam(*scene);
}
