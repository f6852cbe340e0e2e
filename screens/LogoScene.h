#pragma once

#include "engine/scene/Layer.h"
#include "ui/ScreenLayout.h"

#include <memory>

namespace engine {
class Label;
class LayerColor;
class Scene;
class Sprite;
} // namespace engine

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

    // Its children, in the order added.
    engine::LayerColor* frontCover = nullptr;
    engine::Sprite* firstLogo = nullptr;
    engine::LayerColor* backCover = nullptr;
    engine::Sprite* secondLogo = nullptr;
    engine::Label* loadingText = nullptr;
    // Centres the logos and the loading line, and stretches the white covers, for the window.
    std::unique_ptr<ScreenLayout> layout;

protected:
    LogoScene() = default;
};
