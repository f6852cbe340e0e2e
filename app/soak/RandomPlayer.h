#pragma once

#include "engine/core/Vec2.h"

#include <cstdint>
#include <functional>
#include <random>

namespace engine {
class Application;
}

// Seeded random input for long headless runs: held keys, long runs one way with jumps pressed
// on the way (as a player crossing a level does), taps, swipes and held touches, Back,
// taps on whatever buttons the screen shows (popups included), and spells in the background.
// The same seed gives the same input, frame for frame.
class RandomPlayer {
public:
    RandomPlayer(engine::Application& app, uint64_t seed);
    // Between frames: now and then the application goes to the background for a while (the
    // frames of that spell run stopped) and comes back.
    void lifecycle();
    // The input of one frame, in the frame's input slot.
    void playFrame();
    uint64_t buttonTaps() const { return _buttonTaps; }
    uint64_t backgroundSpells() const { return _backgroundSpells; }

private:
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(_rng) < p; }
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(_rng); }
    engine::Vec2 randomPoint();
    void playKeys();
    void playRun();
    void playTouch();
    void tapAButton();

    engine::Application& _app;
    std::mt19937_64 _rng;
    int _heldKey = -1;
    int _keyFrames = 0;
    int _runFrames = 0; // > 0 while a run key is held
    int _runKey = 0;
    int _jumpFrames = 0;  // > 0 while jump is held during a run
    int _touchFrames = 0; // > 0 while a touch is down
    engine::Vec2 _touchAt;
    engine::Vec2 _touchStep;
    int _backgroundFrames = 0;
    uint64_t _buttonTaps = 0;
    uint64_t _backgroundSpells = 0;
};
