#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// The first screen: two logos on white and a loading line for three seconds, then the main
// menu. The sheets' pictures decode in the background meanwhile.
class LogoScene : public engine::Layer {
public:
    static constexpr float kShowSeconds = 3.0f;

    static engine::Scene* createScene();
    static LogoScene* create();

    bool init() override;
    // Leaves the logo for the main menu, at once.
    void gotoGame();

protected:
    LogoScene() = default;
};
