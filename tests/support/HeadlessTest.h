#pragma once

#include "engine/core/Vec2.h"
#include "engine/input/EventKeyboard.h"
#include "engine/scene/Scene.h"
#include "engine/system/Director.h"
#include "tests/support/NodeFinder.h"
#include "tests/support/TempDir.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace tolvane::test {

// Boots the engine headless for one test: a fresh Director (960 x 640 window, design
// 960 x 640 with the fixed height), a temporary writable folder with a fresh store, the
// virtual clock and a seeded random source. Input is injected at design coordinates.
//
// Other helpers (audio recorder, Java call recorder) are separate objects a test or a derived
// fixture keeps as members; override SetUp/TearDown and call the base versions.
class HeadlessTest : public ::testing::Test {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    static constexpr double kClockStart = 1767225600.0; // 2026-01-01 00:00:00 UTC
    static constexpr uint64_t kSeed = 12345;

protected:
    void SetUp() override;
    void TearDown() override;

    engine::Director* director() const { return engine::Director::getInstance(); }
    engine::Scene* runningScene() const { return director()->getRunningScene(); }
    const std::string& writablePath() const { return _dir->path(); }

    // Runs the scene and steps one frame so that it is the running scene.
    void runScene(engine::Scene* scene);
    // Advances the virtual clock by one frame time and runs a frame, `frames` times.
    void step(int frames = 1);
    // Steps whole frames covering at least `seconds` of game time.
    void stepSeconds(double seconds);
    // Steps until `done` holds (checked after each frame, at most maxFrames); false on time-out.
    bool stepUntil(const std::function<bool()>& done, int maxFrames = 600);
    // Steps until the running scene is not a transition (at most maxFrames); false on time-out.
    bool stepUntilNoTransition(int maxFrames = 600);
    // Window size in pixels (the visible width follows it).
    void setWindowSize(float width, float height);

    // Touches at design coordinates; id 0 is the mouse.
    void touchBegan(float x, float y, int id = 0);
    void touchMoved(float x, float y, int id = 0);
    void touchEnded(float x, float y, int id = 0);
    void touchCancelled(float x, float y, int id = 0);
    void tap(float x, float y, int id = 0);
    // Taps the middle of a node's box, as a player presses a button.
    void tapNode(const engine::Node* node);
    // Began at `from`, `steps` moves along the line, ended at `to`; with framesPerStep > 0
    // the frames run in between.
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 5, int framesPerStep = 0);
    void keyPressed(engine::EventKeyboard::KeyCode code);
    void keyReleased(engine::EventKeyboard::KeyCode code);
    // Press, then release.
    void key(engine::EventKeyboard::KeyCode code);
    void key(int code) { key(static_cast<engine::EventKeyboard::KeyCode>(code)); }
    void postCustomEvent(const std::string& name, void* data = nullptr);

    engine::Node* findByTag(int tag) const;
    engine::Node* findByName(const std::string& name) const;
    // In the running scene, or else above it in the Director's notification node.
    template <typename T> T* find() const {
        if (T* found = findByType<T>(runningScene())) {
            return found;
        }
        engine::Node* above = director()->getNotificationNode();
        return above ? findByType<T>(above) : nullptr;
    }
    template <typename T> std::vector<T*> findAll() const {
        return findAllByType<T>(runningScene());
    }

private:
    std::unique_ptr<TempDir> _dir;
};

} // namespace tolvane::test
