#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

// Every screen and popup of the game as the layout check opens it: saved values written
// first (a fresh data folder otherwise), the first scene, and what is done to it once it
// runs (a popup opened, a page turned), then how long its opening moves last.
struct LayoutScreen {
    std::string name;
    std::function<void()> prepare;             // writes saved values; may be empty
    std::function<engine::Scene*()> open;      // the first scene
    std::function<void(engine::Scene*)> after; // run `afterSeconds` in; may be empty
    float afterSeconds = 0.0f;
    float settleSeconds = 2.0f; // from the start, when the picture is taken
};

const std::vector<LayoutScreen>& layoutScreens();
