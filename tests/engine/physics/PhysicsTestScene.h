#pragma once

#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/HeadlessTest.h"

#include <string>
#include <vector>

namespace tolvane::test {

// A running scene with a physics world (gravity (0, -784), 8 substeps, as the level has it), a
// camera layer holding a map node, and a contact listener that writes down what it hears.
class PhysicsTest : public HeadlessTest {
protected:
    static constexpr float kGravityY = -784.0f;
    static constexpr int kSubsteps = 8;

    void SetUp() override;
    void TearDown() override;

    engine::Scene* scene() const { return _scene; }
    engine::PhysicsWorld* world() const { return _scene->getPhysicsWorld(); }
    engine::Layer* camera() const { return _camera; }
    engine::Node* map() const { return _map; }

    // A named node at `position` in `parent` (the map by default), carrying `body`.
    engine::Node* addBody(const std::string& name, const engine::Vec2& position,
                          engine::PhysicsBody* body, engine::Node* parent = nullptr);
    static engine::PhysicsBody* box(float w, float h, bool dynamic, int category = 1, int mask = -1,
                                    const engine::PhysicsMaterial& material = {1, 0, 0.7f});

    // "begin a b", "pre a b", "post a b", "separate a b", with the nodes' names in the
    // contact's order (a blank for a node that has gone).
    std::vector<std::string> events;
    int count(const std::string& kind) const;
    int countFor(const std::string& kind, const std::string& name) const;
    // Answers of the listener's begin and pre-solve.
    std::function<bool(engine::PhysicsContact&)> beginAnswer;
    std::function<bool(engine::PhysicsContact&)> preSolveAnswer;
    engine::EventListenerPhysicsContact* listener() const { return _listener; }

private:
    engine::Scene* _scene = nullptr;
    engine::Layer* _camera = nullptr;
    engine::Node* _map = nullptr;
    engine::EventListenerPhysicsContact* _listener = nullptr;
};

} // namespace tolvane::test
