/*
 * Describes one key press or release, fixed at construction; gamepad buttons travel as the same
 * event. Listeners read the code and the pressed flag, which is how EventListenerKeyboard picks
 * its callback.
 */
#pragma once

#include "engine/input/Event.h"

namespace engine {

class EventKeyboard : public Event {
public:
    // Engine key codes. The numbers are part of the contract: 6 is Back (Escape, Backspace
    // and the gamepad's Back button all arrive as it).
    enum class KeyCode : int {
        KEY_NONE = 0,
        KEY_PAUSE = 1,
        KEY_SCROLL_LOCK = 2,
        KEY_PRINT = 3,
        KEY_SYSREQ = 4,
        KEY_BREAK = 5,
        KEY_BACK = 6,
        // Both names have the value 6, so a switch cannot list them as separate cases.
        KEY_ESCAPE = KEY_BACK,
        KEY_TAB = 8,
        KEY_RETURN = 10,
        KEY_ENTER = 11,
        KEY_SHIFT = 13,
        KEY_CTRL = 14,
        KEY_ALT = 15,
        KEY_MENU = 16,
        KEY_INSERT = 17,
        KEY_HOME = 18,
        KEY_PG_UP = 19,
        KEY_DELETE = 20,
        KEY_END = 21,
        KEY_PG_DOWN = 22,
        KEY_LEFT_ARROW = 23,
        KEY_RIGHT_ARROW = 24,
        KEY_UP_ARROW = 25,
        KEY_DOWN_ARROW = 26,
        KEY_SPACE = 30,
        // The digits count up from 40, so KEY_5 is 45 and subtracting KEY_0 gives the digit.
        KEY_0 = 40,
        KEY_1,
        KEY_2,
        KEY_3,
        KEY_4,
        KEY_5,
        KEY_6,
        KEY_7,
        KEY_8,
        KEY_9,
        // The letters run from 60 to 85. Inserting a name inside a run shifts the codes after it,
        // and recorded input stores these numbers.
        KEY_A = 60,
        KEY_B,
        KEY_C,
        KEY_D,
        KEY_E,
        KEY_F,
        KEY_G,
        KEY_H,
        KEY_I,
        KEY_J,
        KEY_K,
        KEY_L,
        KEY_M,
        KEY_N,
        KEY_O,
        KEY_P,
        KEY_Q,
        KEY_R,
        KEY_S,
        KEY_T,
        KEY_U,
        KEY_V,
        KEY_W,
        KEY_X,
        KEY_Y,
        KEY_Z,
        // Gamepad face buttons that have no keyboard meaning.
        KEY_GAMEPAD_A = 100,
        KEY_GAMEPAD_B,
        KEY_GAMEPAD_X,
        KEY_GAMEPAD_Y,
        KEY_GAMEPAD_START,
    };

    EventKeyboard(KeyCode code, bool pressed)
        : Event(Type::KEYBOARD), _code(code), _pressed(pressed) {}

    KeyCode getKeyCode() const { return _code; }
    bool isPressed() const { return _pressed; }

private:
    KeyCode _code;
    bool _pressed;
};

} // namespace engine
