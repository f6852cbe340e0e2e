#pragma once

#include "bench/engine_physics/LevelLayout.h"
#include "engine/core/RefPtr.h"

#include <vector>

namespace engine {
class EventListenerPhysicsContact;
class Layer;
class Node;
class PhysicsBody;
class Scene;
} // namespace engine

namespace bench {

// The benchmark level built the way the game builds it: bodies on nodes inside a map scaled by
// 0.8, under a camera layer that follows the hero every frame, with a contact listener.
class EnginePhysicsLevel {
public:
    EnginePhysicsLevel();
    ~EnginePhysicsLevel();
    EnginePhysicsLevel(const EnginePhysicsLevel&) = delete;
    EnginePhysicsLevel& operator=(const EnginePhysicsLevel&) = delete;

    void warmUp();
    void frame();
    double contactsPerFrame() const;

private:
    void moveCamera();

    LevelLayout layout_;
    engine::RefPtr<engine::Scene> scene_;
    engine::Layer* camera_ = nullptr;
    engine::Node* map_ = nullptr;
    engine::Node* hero_ = nullptr;
    std::vector<engine::Node*> movers_;
    std::vector<engine::Node*> circles_;
    engine::RefPtr<engine::EventListenerPhysicsContact> listener_;
    long frame_ = 0;
    long preSolves_ = 0;
    long measuredStart_ = 0;
    long measuredFrames_ = 0;
};

} // namespace bench
