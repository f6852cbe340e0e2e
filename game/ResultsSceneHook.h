#pragma once

#include <functional>

namespace engine {
class Scene;
}

// The level scene hands a finished or lost level to the results scene without knowing it: the
// scenes around the level install the factory at start-up. `won` is 1 or 0, `stars` 0 to 3.
using ResultsSceneFactory = std::function<engine::Scene*(int won, int stars)>;
void setResultsSceneFactory(ResultsSceneFactory factory);
// The installed factory's scene, or null (with a debug line) when none is installed.
engine::Scene* createResultsScene(int won, int stars);
