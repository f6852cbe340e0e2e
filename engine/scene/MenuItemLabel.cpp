/*
 * Wraps one label node as a pressable item. The item takes the label's size, scales itself rather
 * than the label while pressed, and recolours the label when its enabled state changes.
 */
#include "engine/scene/MenuItemLabel.h"

namespace engine {

MenuItemLabel* MenuItemLabel::create(Node* label, const MenuCallback& callback) {
    auto* item = new MenuItemLabel();
    if (!item->initWithLabel(label, callback)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItemLabel::initWithLabel(Node* label, const MenuCallback& callback) {
    if (!initWithCallback(callback)) {
        return false;
    }
    _originalScale = 1.0f;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setLabel(label);
    return true;
}

void MenuItemLabel::setLabel(Node* label) {
    if (label == _label) {
        return;
    }
    if (label) {
        // The new label goes in before the old one leaves, so a label nested inside the old one is
        // moved out first.
        addChild(label);
        label->setAnchorPoint(Vec2(0, 0));
        label->setPosition(Vec2::ZERO);
        setContentSize(label->getContentSize());
        // Remembered before applyColor may grey the label, so enabling the item can bring this
        // colour back.
        _enabledColor = label->getColor();
    }
    if (_label) {
        removeChild(_label, true);
    }
    _label = label;
    applyColor();
}

void MenuItemLabel::setDisabledColor(const Color3B& color) {
    _disabledColor = color;
    applyColor();
}

void MenuItemLabel::applyColor() {
    if (_label) {
        _label->setColor(_enabled ? _enabledColor : _disabledColor);
    }
}

void MenuItemLabel::selected() {
    if (!_enabled) {
        return;
    }
    // Saved only on the first call: at scale 0.5 the press shows 0.6, and saving that on a
    // repeated call would grow it to 0.72.
    if (!_selected) {
        _originalScale = getScaleX();
    }
    MenuItem::selected();
    setScale(_originalScale * kSelectedZoom);
}

void MenuItemLabel::unselected() {
    if (_selected) {
        setScale(_originalScale);
    }
    MenuItem::unselected();
}

void MenuItemLabel::setEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    // Restores the resting scale before the item is disabled.
    if (!enabled && _selected) {
        unselected();
    }
    MenuItem::setEnabled(enabled);
    applyColor();
}

std::string MenuItemLabel::getDescription() const {
    return "MenuItemLabel";
}

} // namespace engine
