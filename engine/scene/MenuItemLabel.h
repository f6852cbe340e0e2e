#pragma once

#include "engine/scene/MenuItem.h"

namespace engine {

// A menu item showing a label (any node): it grows while pressed and greys out while
// disabled.
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label, const MenuCallback& callback = MenuCallback());

    void setLabel(Node* label);
    Node* getLabel() const { return _label; }
    void setDisabledColor(const Color3B& color);
    const Color3B& getDisabledColor() const { return _disabledColor; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    std::string getDescription() const override;

    // How much the label grows while pressed.
    static constexpr float kSelectedZoom = 1.2f;

protected:
    MenuItemLabel() = default;
    bool initWithLabel(Node* label, const MenuCallback& callback);

private:
    void applyColor();

    Node* _label = nullptr; // child
    Color3B _disabledColor = Color3B(126, 126, 126);
    Color3B _enabledColor = Color3B::WHITE;
    float _originalScale = 1.0f;
};

} // namespace engine
