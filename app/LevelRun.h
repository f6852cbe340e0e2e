#pragma once

#include "engine/system/Runtime.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class GameScene;

// One level played headless inside this process, the way `tolvane --headless --level N
// --replay F` plays it: the same application start, options and frame loop, on a fresh
// writable folder of its own. The replay test, its benchmark and the route finder use it.
struct LevelRun {
    int level = 1;
    std::optional<uint64_t> seed;  // the replay's header, else the headless default
    std::string replay;            // a replay file, or empty
    uint64_t maxFrames = 60 * 600; // the run stops here at the latest
    // Extra input, in each frame's input slot (the route finder steers with it).
    engine::Runtime::HeadlessInputHook input;
    // Called after each frame while the level scene runs; false stops the run.
    std::function<bool(GameScene& level, uint64_t framesRun)> observe;
};

struct LevelRunResult {
    bool won = false;
    int stars = 0;         // as stored for the level
    float timeLeft = 0.0f; // seconds, when the level ended or the run stopped
    int coins = 0;         // the coin balance
    int lives = 0;
    int chestsLeft = 0;
    int itemsLeft = 0;   // record-29 items not taken
    uint64_t frames = 0; // frames run
    std::string problem; // why there is no result (no level scene, no replay)
};

// Plays the run. A replay file's header level and seed are used unless the run gives them.
LevelRunResult playLevel(LevelRun run);
// The level scene the running scene shows, or null.
GameScene* runningLevelScene();
