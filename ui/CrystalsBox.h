#pragma once

#include "engine/scene/MenuItemSprite.h"
#include "ui/ScreenLayout.h"

#include <memory>

namespace engine {
class Label;
class Sprite;
} // namespace engine

// The coin counter in the top-right corner, with a pulsing plus when it can be pressed.
class CrystalsBox : public engine::MenuItemSprite {
public:
    static constexpr float kScale = 0.6f;
    static constexpr float kPulseSeconds = 1.0f;
    static constexpr float kPulseScale = 1.5f;

    // Pressing runs onPress when the box is pressable; its owner decides what that opens.
    static CrystalsBox* createCrystalsBox(bool pressable, const engine::MenuCallback& onPress = {});

    // Shows the stored coin balance.
    void updateCrystalBox();

    engine::Label* countLabel = nullptr;
    engine::Sprite* plusSign = nullptr;

protected:
    CrystalsBox() = default;
    bool initCrystalsBox(bool pressable, const engine::MenuCallback& onPress);

private:
    // Keeps it in the top-right corner of whatever size the window has.
    std::unique_ptr<ScreenLayout> layout_;
};
