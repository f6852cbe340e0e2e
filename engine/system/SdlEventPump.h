#pragma once

#include "engine/input/EventKeyboard.h"
#include "engine/input/EventTouch.h"
#include "engine/input/InputRecorder.h"

#include <SDL.h>
#include <functional>
#include <map>
#include <vector>

namespace engine {

class Application;

// Turns SDL events into the engine's: the left mouse button is touch 0, keys and gamepad
// buttons become engine key codes (Escape, Backspace and the gamepad's Back are Back, code 6),
// the application is in the background while the window is minimised or has lost the focus
// and comes back when it is neither, and quitting ends the Director. Events are read on every pass,
// so a stopped animation still hears the window come back; input waits for the frame's input slot.
class SdlEventPump {
public:
    explicit SdlEventPump(Application& app);
    ~SdlEventPump();
    SdlEventPump(const SdlEventPump&) = delete;
    SdlEventPump& operator=(const SdlEventPump&) = delete;

    // Reads every pending SDL event.
    void pumpEvents();
    // Delivers the input read so far; the Director calls it in the input slot.
    void deliverInput();
    void handle(const SDL_Event& e);
    // F11 and Alt+Enter call this (the desktop's fullscreen switch); the game never sees them.
    void setFullscreenToggle(std::function<void()> toggle) {
        _toggleFullscreen = std::move(toggle);
    }
    // True once after the window showed part of itself again or changed size: a stopped
    // animation draws nothing by itself, so the runtime paints the last picture again.
    bool takeRedraw();

    static EventKeyboard::KeyCode keyFromSdl(SDL_Keycode key);
    static EventKeyboard::KeyCode keyFromGamepad(Uint8 button);
    // The replay format's name of a gamepad button, or null for one the game does not use.
    static const char* padButtonName(Uint8 button);
    // The player's own keys (desktop settings: action -> SDL key name), beside the built-in
    // ones; a name SDL does not know is logged and left out.
    void setKeyBindings(const std::map<std::string, std::string>& keys);
    // Every input delivered from now on is also written to the recorder (null: none).
    void setRecorder(InputRecorder* recorder) { _recorder = recorder; }

private:
    void queue(std::function<void()> deliver);
    void queueTouch(EventTouch::EventCode code, int x, int y);
    void queueKey(SDL_Keycode key, bool pressed);
    void queuePad(const char* button, bool pressed, SDL_JoystickID pad, int input);
    void queueEntry(InputReplay::Entry entry);
    void followWindowState();
    // True for a key press that is the fullscreen switch, not game input.
    bool isFullscreenChord(const SDL_KeyboardEvent& key) const;
    void stick(const char* negative, const char* positive, int value, int& state,
               SDL_JoystickID pad, int input);
    // Several inputs share a code (Left arrow, d-pad left, stick left): the code is pressed
    // with the first of them and released with the last. True when the code's state changes.
    bool hold(EventKeyboard::KeyCode code, SDL_JoystickID device, int input, bool pressed);
    void padRemoved(SDL_JoystickID pad);

    Application& _app;
    InputRecorder* _recorder = nullptr;
    std::vector<std::function<void()>> _input;
    std::vector<SDL_GameController*> _pads;
    bool _mouseDown = false;
    // A new window counts as shown and focused until SDL says otherwise.
    bool _minimized = false;
    bool _focused = true;
    bool _redraw = false;
    std::function<void()> _toggleFullscreen;
    // The Enter of an Alt+Enter is held: its release is the switch's too.
    bool _chordEnterDown = false;
    std::map<SDL_Keycode, EventKeyboard::KeyCode> _bindings;
    struct HeldInput {
        EventKeyboard::KeyCode code;
        SDL_JoystickID device; // kKeyboard for a key
        int input;             // the SDL key, pad button or stick direction
    };
    static constexpr SDL_JoystickID kKeyboard = -1;
    std::vector<HeldInput> _held;
    struct Stick {
        int x = 0;
        int y = 0;
    };
    std::map<SDL_JoystickID, Stick> _sticks;
};

} // namespace engine
