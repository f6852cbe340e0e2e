#pragma once

#include "engine/core/Vec2.h"

#include <array>
#include <vector>

namespace engine {
class Node;
struct Size;
class Sprite;
class Touch;
} // namespace engine

// What the player asks of the hero this frame: the key bits held, the bits newly pressed since
// the last hero step, and the signed run power (negative is left).
struct HeroIntent {
    int keysHeld = 0;
    int keysPressed = 0;
    float power = 0.0f;
};

// The hero's controls: touches in either scheme (on-screen buttons or swipes), the keyboard
// and the gamepad, turned into the hero's intent, which the hero step reads once a frame. It
// keeps the on-screen pads lit as they are held.
class HeroControls {
public:
    // Key bits of the intent and of each touch slot.
    static constexpr int kKeyLeft = 1;
    static constexpr int kKeyRight = 2;
    static constexpr int kKeyJump = 4;
    static constexpr int kTouchSlots = 8;
    static constexpr int kWalkSpeed = 20;
    static constexpr int kBackKey = 6;

    // What a touch means: its key bits, and the run power it gives before scaling (a reading
    // that sets no power leaves the current one).
    struct ControlReading {
        int keys = 0;
        bool setsPower = false;
        float power = 0.0f;
        bool scale = false; // the power is scaled by the run speed
    };

    // The pads on `parent` (hidden in the swipe scheme), for a hero whose facing the swipe
    // scheme reads.
    void build(engine::Node& parent, const engine::Node* hero, bool swipeControls);
    // The jump pad keeps to the right edge of the visible size.
    void layout(const engine::Size& visible);

    bool onTouchBegan(const engine::Touch* touch);
    void onTouchMoved(const engine::Touch* touch);
    void onTouchEnded(const engine::Touch* touch);
    // Keyboard and gamepad: arrows, A/D, the stick and the d-pad run at full power; Space, Up,
    // W and the gamepad's A jump.
    void onKeyPressed(int keyCode);
    // True for the Back key, which the level answers (the controls ignore it).
    bool onKeyReleased(int keyCode);

    const HeroIntent& intent() const { return intent_; }
    // The hero step has seen the keys pressed: the next frame starts without them.
    void clearPressed() { intent_.keysPressed = 0; }

    // The button scheme at a touch position (design points).
    ControlReading readButtons(const engine::Vec2& at) const;
    // The swipe scheme: a swipe of `dist` points at `angle` degrees (0 right, 90 up), held
    // for `held` seconds, by a hero facing right or not.
    static ControlReading readSwipe(float dist, float angle, double held, bool facingRight);
    // The run power scaled by the run speed (faster in the trendy trousers).
    float scaledPower(float raw) const;
    // The key bits a keyboard or gamepad key stands for (0 for other keys).
    static int desktopKeyBits(int keyCode);

    bool swipeControls() const { return swipeControls_; }
    int walkSpeed() const { return walkSpeed_; }
    const engine::Sprite* padLeft() const { return padLeft_; }
    const engine::Sprite* padRight() const { return padRight_; }
    const engine::Sprite* padUp() const { return padUp_; }
    // The key bits the touch in this slot holds.
    int touchKeys(int slot) const { return touchKeys_[static_cast<size_t>(slot)]; }

    // Test seam: the intent set directly, as if the input had produced it.
    HeroIntent& intentForTest() { return intent_; }

private:
    static int touchSlot(const engine::Touch* touch);
    void showPads(const char* left, const char* right);
    void applyDesktopKeys();

    HeroIntent intent_;
    bool swipeControls_ = false;
    int walkSpeed_ = kWalkSpeed;
    const engine::Node* hero_ = nullptr;
    engine::Sprite* padLeft_ = nullptr;
    engine::Sprite* padRight_ = nullptr;
    engine::Sprite* padUp_ = nullptr;
    std::array<engine::Vec2, kTouchSlots> touchStart_{};
    std::array<engine::Vec2, kTouchSlots> touchLast_{};
    std::array<double, kTouchSlots> touchTime_{};
    std::array<int, kTouchSlots> touchKeys_{};
    std::vector<int> desktopKeysDown_; // key codes held, oldest first
    int desktopKeys_ = 0;              // the bits they hold in keysHeld
};
