#pragma once

#include <string>

namespace engine {
class Scene;
}

// --popup NAME with --level N: opens one of the popups over the level once it runs, to look at
// it (pause, revive, skip, burst). False for a name that is none of these.
bool isPopupPreviewName(const std::string& name);
// The level scene, with the popup opening itself half a second in.
engine::Scene* withPopupPreview(engine::Scene* level, const std::string& name);
