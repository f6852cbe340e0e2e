#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace route {

// What a jump of the winning run clears: without it the hero falls in, or runs into the step.
enum class Obstacle { Gap, Step };

// One jump of the winning run that clears an obstacle, and how far its take-off can move.
struct JumpWindow {
    int number = 0;          // 1 for the run's first jump over an obstacle
    uint64_t pressFrame = 0; // the replay's jump press
    float takeOffX = 0.0f;   // map pixels, where the run's jump leaves the ground
    float takeOffY = 0.0f;
    float landX = 0.0f; // where it lands
    float landY = 0.0f;
    Obstacle obstacle = Obstacle::Gap;
    int earlier = 0; // frames the press can come sooner and the hero still passes, unhurt
    int later = 0;   // ... and later
    int frames() const { return earlier + later + 1; }
};

struct RoutePoint {
    float x = 0.0f; // the hero, map pixels
    float y = 0.0f;
    bool standing = false; // on a floor or carried, alive
};

struct WindowReport {
    bool won = false;
    std::string problem;           // why there is no result
    std::vector<RoutePoint> route; // the hero in each frame of the run
    std::vector<JumpWindow> jumps;
    // The smallest window of all jumps; 0 without jumps.
    int narrowest() const;
    // The lowest and highest the hero stands in the run, map pixels.
    std::pair<float, float> standingHeights() const;
};

struct WindowSearch {
    int level = 1;
    std::string replay; // the level's winning replay
    int maxShift = 30;  // frames tried each way; a wider window is reported as this
};

// The take-off goal of a level: where the hints teach the game a jump must forgive more.
int windowGoal(int level);

// Plays the replay, then again with each obstacle jump's press moved earlier and later, each
// try forked from the run at the jump so that it only plays the frames around it.
WindowReport measureJumpWindows(const WindowSearch& search);

} // namespace route
