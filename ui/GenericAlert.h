#pragma once

#include "engine/scene/Layer.h"
#include "ui/ScreenLayout.h"

#include <memory>
#include <string>

namespace engine {
class Label;
class LayerColor;
class Menu;
class MenuItemSprite;
class Ref;
} // namespace engine

// The frame of every modal popup: a dimmed backdrop that swallows the screen, and a panel with
// a title, a message and one main button that slides up from below. Subclasses add their own
// buttons to `buttonMenu` and decide by the tag in their `closeAlert`.
class GenericAlert : public engine::Layer {
public:
    static constexpr float kSlideSeconds = 0.2f;
    static constexpr int kTagBackdrop = 0;
    static constexpr int kTagMainButton = 1;
    static constexpr uint8_t kBackdropAlpha = 150;

    // A plain popup; null when the layer cannot be set up. The caller adds it to its scene.
    static GenericAlert* createGenericAlert(const std::string& title, const std::string& text,
                                            const std::string& buttonText);

    // Builds the frame; every subclass's create function calls it right after construction.
    bool initGenericAlert(const std::string& title, const std::string& text,
                          const std::string& buttonText);

    // Slides the panel out and removes the popup, unless the click guard refuses. The base
    // does not look at the tag. Once a slide-out has started, later calls do nothing.
    virtual void closeAlert(engine::Ref* sender, int tag);
    // Leaves the parent and plays the closing sound.
    void alertOut();

    bool isClosing() const { return closing; }

    engine::Menu* backdropMenu = nullptr;
    engine::LayerColor* backdrop = nullptr;
    engine::MenuItemSprite* backdropItem = nullptr;
    engine::Layer* panel = nullptr;
    engine::Label* titleLabel = nullptr;
    engine::Label* textLabel = nullptr;
    engine::MenuItemSprite* mainButton = nullptr;
    engine::Label* buttonLabel = nullptr;
    engine::Menu* buttonMenu = nullptr;
    // Places the frame and the subclasses' pieces for the window's size, now and after a
    // resize.
    std::unique_ptr<ScreenLayout> layout;

protected:
    GenericAlert() = default;

    // The closing slide without the click guard, for subclasses that already asked it.
    void slideOut();

    // Where the panel waits below the screen.
    float hiddenPanelY() const;

private:
    bool closing = false;
};
