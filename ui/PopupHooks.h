#pragma once

#include <functional>

namespace engine {
class Scene;
}

// The popups lead to scenes that live above them (the main menu, the level, the help book).
// Those scenes install their factories at start-up; a popup asks through these and, when none
// is installed, stays where it is with a debug line.
using PopupSceneFactory = std::function<engine::Scene*()>;
using PopupLevelSceneFactory = std::function<engine::Scene*(int level)>;

void setMainMenuSceneFactory(PopupSceneFactory factory);
void setHelpSceneFactory(PopupSceneFactory factory);
void setLevelSceneFactory(PopupLevelSceneFactory factory);

engine::Scene* createMainMenuSceneForPopup();
engine::Scene* createHelpSceneForPopup();
engine::Scene* createLevelSceneForPopup(int level);
