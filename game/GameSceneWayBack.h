#pragma once

namespace engine {
class Scene;
}

// What a level that cannot be built shows: a plain scene that leads back on its first frame,
// to the scene below it when it was pushed, else to the main menu of the installed scene
// router, else it ends the run in order.
engine::Scene* createWayBackScene(int level);
