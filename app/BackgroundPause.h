#pragma once

#include "engine/scene/Node.h"

// Code that opens the level's pause popup when the application leaves the screen.
inline constexpr int kBackgroundPauseCode = 90;

// One step of the background walk for a child of the running scene: a level that is not
// already paused opens its pause path. The level class needs a public `paused` flag and
// `menuPressed(sender, code)`; anything else is left alone.
template <class GameSceneT> void pauseRunningLevel(engine::Node* child) {
    auto* level = dynamic_cast<GameSceneT*>(child);
    if (level != nullptr && !level->paused) {
        level->menuPressed(nullptr, kBackgroundPauseCode);
    }
}
