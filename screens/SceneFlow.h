#pragma once

#include <map>
#include <string>

namespace engine {
class Scene;
}

// The moves between the scenes around the level, with the game's transitions.
namespace SceneFlow {

inline constexpr float kTransitionSeconds = 0.5f;

// Forward: slide in from the right over the running scene (it comes back when this pops).
void pushForward(engine::Scene* scene);
// The new scene, sliding in from the right (forward) or the left (back to the menu), replaces
// the whole stack: what lay below the running scene is released with it. The results scene
// leaves this way (the finished level lies under it), and the map into a level.
void replaceAll(engine::Scene* scene, bool forward);

// The analytics parameter "maxlev" (Utils::levelParams adds "curlev").
std::map<std::string, std::string> maxlevParams();

// What the running scene shows ("logo", "main menu", "level map", "results", "options",
// "help", "level"), for the end of a headless run; under a transition, the scene coming in.
// Empty for any other scene.
std::string runningScreenName();

// Installs the scene router through which the level and the popups reach the screens: the
// results scene at a level's end, the main menu (also the way back of a level that cannot be
// built), a new level and the help book for the pause popup. Run once at start-up.
void installScreens();

} // namespace SceneFlow
