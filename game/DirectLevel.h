#pragma once

#include <string>

namespace engine {
class Scene;
}

// Where the game starts until the menus exist.
inline constexpr int kFirstLevel = 1;

// A level started straight from the command line (--level N): the sprite sheets the main menu
// would have loaded come first, then the level scene.
engine::Scene* createDirectLevelScene(int level);

// Whether the level's map is there to be read (the writable folder first, then the packaged
// levels): a level asked for on the command line that has none is refused before the run.
bool directLevelExists(int level);

// One line about the level being played, for the end of a headless run; empty when no level
// is running.
std::string runningLevelSummary();
