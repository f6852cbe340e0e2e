#pragma once

#include <functional>

namespace engine {
class Scene;
}

// What a level that cannot be built shows: a plain scene that leads back on its first frame,
// to the scene below it when it was pushed, else to the scene the installed factory makes
// (the main menu installs itself), else it ends the run in order.
using WayBackFactory = std::function<engine::Scene*()>;
void setWayBackFactory(WayBackFactory factory);
engine::Scene* createWayBackScene(int level);
