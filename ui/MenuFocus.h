#pragma once

#include "engine/core/Rect.h"
#include "engine/core/RefPtr.h"
#include "engine/input/EventKeyboard.h"
#include "engine/scene/Node.h"

#include <initializer_list>
#include <vector>

namespace engine {
class DrawNode;
class MenuItem;
} // namespace engine

// The keyboard's and the pad's way through a screen or popup: a ring on one of its buttons at a
// time, moved by the arrows and the stick, pressing it with Return, Space or pad A, and pad B
// as Back. It starts on the main button. The ring shows only while keys or a pad are in use;
// the next touch or click hides it again, and the mouse and touch work as before.
//
// Added as a child of the screen's layer or the popup, it looks after the buttons under its
// parent (but not those of a popup opened over it, which has a focus of its own): the focus
// entered last is the one that listens.
class MenuFocus : public engine::Node {
public:
    static constexpr float kRingWidth = 4.0f;  // points
    static constexpr float kRingMargin = 4.0f; // points around the button

    // The focus starts on the first of `mains` that can be pressed (else the first button
    // found): the main button, then what stands in for it when that one is hidden.
    static MenuFocus* create(std::initializer_list<engine::MenuItem*> mains);
    // The focus looking after the buttons under `owner`, or null.
    static MenuFocus* in(const engine::Node* owner);

    // Whether the player is using keys or a pad rather than touches (since the last touch).
    static bool keysInUse();
    // The focus that listens now, or null.
    static MenuFocus* active();

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    engine::MenuItem* focused() const { return focused_.get(); }
    // Moves the focus to the nearest button in that direction (x, y each -1, 0 or 1).
    void move(int dx, int dy);
    void press();
    void setMain(engine::MenuItem* main);
    // Keys or a pad were used (true) or a touch or click came (false).
    static void noteKeys(bool inUse);

private:
    MenuFocus() = default;
    bool initMenuFocus(std::initializer_list<engine::MenuItem*> mains);
    engine::MenuItem* mainButton() const;
    void onKey(engine::EventKeyboard::KeyCode code, bool pressed);
    // The buttons a player can press now, under the parent.
    std::vector<engine::MenuItem*> buttons() const;
    bool isButton(engine::MenuItem* item) const;
    void drawRing();

    std::vector<engine::RefPtr<engine::MenuItem>> mains_;
    engine::RefPtr<engine::MenuItem> focused_;
    engine::DrawNode* ring_ = nullptr;
    bool moved_ = false; // by the player's arrows
};
