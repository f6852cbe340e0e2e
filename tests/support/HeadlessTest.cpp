/*
 * Gives a test its own engine state and drives it frame by frame. SetUp fixes the clock, random
 * seed, folder and window, and TearDown undoes the shared settings. Time moves only through step,
 * which the other stepping helpers build on, while touches, keys and custom events go straight to
 * the director's dispatcher without running a frame.
 */
#include "tests/support/HeadlessTest.h"

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/TransitionScene.h"
#include "engine/system/FileUtils.h"
#include "engine/system/UserDefault.h"

#include <cmath>
#include <cstdlib>

namespace tolvane::test {

using engine::EventTouch;

void HeadlessTest::SetUp() {
    // The dummy drivers need no display or sound device. They are set first because SDL reads
    // these variables when it starts its subsystems, and the 1 overrides values already in the
    // environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    _dir = std::make_unique<TempDir>("tolvane-headless");
    engine::Log::setEnabled(false);
    engine::Clock::setVirtual(kClockStart);
    engine::Random::seed(kSeed);
    // Dropped before the writable path changes, so a store left by earlier code does not carry
    // over.
    engine::UserDefault::destroyInstance();
    engine::FileUtils::getInstance()->setWritablePath(_dir->path());
    engine::Director::getInstance()->reset();
    director()->setFrameSize(960, 640);
    director()->setDesignResolutionSize(960, 640, engine::ResolutionPolicy::FIXED_HEIGHT);
    director()->setAnimationInterval(kFrameSeconds);
}

void HeadlessTest::TearDown() {
    // The director lets go of its scenes first, then the pool is cleared, and the folder goes
    // last, once the store is destroyed.
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::current()->clear();
    engine::UserDefault::destroyInstance();
    engine::Clock::useWallClock();
    engine::Random::useSystem();
    _dir.reset();
}

void HeadlessTest::runScene(engine::Scene* scene) {
    if (runningScene()) {
        director()->replaceScene(scene);
    } else {
        director()->runWithScene(scene);
    }
    step();
}

void HeadlessTest::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // The clock moves before the frame, so code reading it during the frame sees the new time.
        engine::Clock::advance(kFrameSeconds);
        director()->mainLoop(static_cast<float>(kFrameSeconds));
    }
}

void HeadlessTest::stepSeconds(double seconds) {
    // Rounds up to whole frames: 0.51 s is 30.6 frames, so 31 run. The small subtraction keeps a
    // division that lands a hair above a whole number from adding a frame.
    step(static_cast<int>(std::ceil(seconds / kFrameSeconds - 1e-9)));
}

bool HeadlessTest::stepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        // A frame runs before the first check, even if the condition already holds.
        step();
        if (done()) {
            return true;
        }
    }
    return false;
}

bool HeadlessTest::stepUntilNoTransition(int maxFrames) {
    // The cast also gives null when no scene is running, which ends the wait with true.
    return stepUntil(
        [this] { return dynamic_cast<engine::TransitionScene*>(runningScene()) == nullptr; },
        maxFrames);
}

void HeadlessTest::setWindowSize(float width, float height) {
    director()->setFrameSize(width, height);
}

void HeadlessTest::touchBegan(float x, float y, int id) {
    director()->getEventDispatcher()->dispatchTouch(EventTouch::EventCode::BEGAN, id, {x, y});
}

void HeadlessTest::touchMoved(float x, float y, int id) {
    director()->getEventDispatcher()->dispatchTouch(EventTouch::EventCode::MOVED, id, {x, y});
}

void HeadlessTest::touchEnded(float x, float y, int id) {
    director()->getEventDispatcher()->dispatchTouch(EventTouch::EventCode::ENDED, id, {x, y});
}

void HeadlessTest::touchCancelled(float x, float y, int id) {
    director()->getEventDispatcher()->dispatchTouch(EventTouch::EventCode::CANCELLED, id, {x, y});
}

void HeadlessTest::tap(float x, float y, int id) {
    touchBegan(x, y, id);
    touchEnded(x, y, id);
}

void HeadlessTest::tapNode(const engine::Node* node) {
    const engine::Vec2 at = centreOf(node);
    tap(at.x, at.y);
}

void HeadlessTest::drag(engine::Vec2 from, engine::Vec2 to, int steps, int framesPerStep) {
    touchBegan(from.x, from.y);
    if (framesPerStep > 0) {
        step(framesPerStep);
    }
    for (int i = 1; i <= steps; ++i) {
        // Counting from 1 skips the start, already touched, and lands the last move on the end
        // point. With 5 steps from x 0 to 100 the moves are at 20, 40, 60, 80 and 100.
        const engine::Vec2 at = engine::Vec2::lerp(from, to, static_cast<float>(i) / steps);
        touchMoved(at.x, at.y);
        if (framesPerStep > 0) {
            step(framesPerStep);
        }
    }
    touchEnded(to.x, to.y);
}

void HeadlessTest::keyPressed(engine::EventKeyboard::KeyCode code) {
    director()->getEventDispatcher()->dispatchKey(code, true);
}

void HeadlessTest::keyReleased(engine::EventKeyboard::KeyCode code) {
    director()->getEventDispatcher()->dispatchKey(code, false);
}

void HeadlessTest::key(engine::EventKeyboard::KeyCode code) {
    keyPressed(code);
    keyReleased(code);
}

void HeadlessTest::postCustomEvent(const std::string& name, void* data) {
    director()->getEventDispatcher()->dispatchCustomEvent(name, data);
}

engine::Node* HeadlessTest::findByTag(int tag) const {
    // Qualified because the member of the same name hides the free function.
    return tolvane::test::findByTag(runningScene(), tag);
}

engine::Node* HeadlessTest::findByName(const std::string& name) const {
    return tolvane::test::findByName(runningScene(), name);
}

} // namespace tolvane::test
