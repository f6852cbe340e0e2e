#pragma once

namespace engine {
class Scene;
}

// A level started straight from the command line (--level N): the sprite sheets the main menu
// would have loaded come first, then the level scene.
engine::Scene* createDirectLevelScene(int level);
