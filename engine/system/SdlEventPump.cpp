/*
 * Translates SDL events into closures kept in `_input` and runs them later, so that reading events
 * and delivering input are separate steps. Quitting, window changes and the fullscreen switch act
 * as soon as they are read; only the cancelling of touches on the way to the background is queued
 * with the input. Keys and pad inputs first pass through hold(), whose list of held inputs lets a
 * code shared by several of them be pressed and released once. When its turn comes, a queued entry
 * goes to the recorder, if there is one, and then to InputReplay::dispatch.
 */
#include "engine/system/SdlEventPump.h"

#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/system/Application.h"
#include "engine/system/Director.h"

#include <algorithm>
#include <iterator>

namespace engine {

namespace {
using KeyCode = EventKeyboard::KeyCode;

// Stick travel (of 32767) past which it counts as a held direction.
constexpr int kStickThreshold = 16000;
// Stick directions are held inputs of their own, numbered after the pad's buttons.
constexpr int kStickXInput = SDL_CONTROLLER_BUTTON_MAX;
// Each axis takes two numbers, the negative direction first: left is MAX, right MAX + 1, up MAX +
// 2 and down MAX + 3. Hence the step of 2 from the X axis.
constexpr int kStickYInput = SDL_CONTROLLER_BUTTON_MAX + 2;

} // namespace

KeyCode SdlEventPump::keyFromSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        // Mapped by distance from the first letter, which needs both enumerations to run from A to
        // Z without gaps: SDLK_c lies 2 past SDLK_a and gives KEY_A + 2. The digits below work the
        // same way.
        return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_A) + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_0) + (key - SDLK_0));
    }
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK:
        return KeyCode::KEY_BACK;
    case SDLK_LEFT:
        return KeyCode::KEY_LEFT_ARROW;
    case SDLK_RIGHT:
        return KeyCode::KEY_RIGHT_ARROW;
    case SDLK_UP:
        return KeyCode::KEY_UP_ARROW;
    case SDLK_DOWN:
        return KeyCode::KEY_DOWN_ARROW;
    case SDLK_SPACE:
        return KeyCode::KEY_SPACE;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::KEY_ENTER;
    case SDLK_TAB:
        return KeyCode::KEY_TAB;
    case SDLK_PAUSE:
        return KeyCode::KEY_PAUSE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return KeyCode::KEY_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return KeyCode::KEY_CTRL;
    case SDLK_LALT:
    case SDLK_RALT:
        return KeyCode::KEY_ALT;
    case SDLK_HOME:
        return KeyCode::KEY_HOME;
    case SDLK_END:
        return KeyCode::KEY_END;
    case SDLK_DELETE:
        return KeyCode::KEY_DELETE;
    default:
        // queueKey drops a key that ends up here, unless the player has bound it to an action.
        return KeyCode::KEY_NONE;
    }
}

const char* SdlEventPump::padButtonName(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_BACK:
        return "back";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return "dpleft";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return "dpright";
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return "dpup";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return "dpdown";
    case SDL_CONTROLLER_BUTTON_A:
        return "a";
    case SDL_CONTROLLER_BUTTON_B:
        return "b";
    case SDL_CONTROLLER_BUTTON_X:
        return "x";
    case SDL_CONTROLLER_BUTTON_Y:
        return "y";
    case SDL_CONTROLLER_BUTTON_START:
        return "start";
    default:
        return nullptr;
    }
}

// The gamepad's keys are the replay format's: one table for playing and replaying.
KeyCode SdlEventPump::keyFromGamepad(Uint8 button) {
    const char* name = padButtonName(button);
    return name ? InputReplay::padKey(name) : KeyCode::KEY_NONE;
}

SdlEventPump::SdlEventPump(Application& app) : _app(app) {}

SdlEventPump::~SdlEventPump() {
    // `_pads` owns the handles opened in handle(). padRemoved erases the one it closes, so none is
    // closed twice. The pump has to go before SDL's controller subsystem is shut down.
    for (SDL_GameController* pad : _pads) {
        SDL_GameControllerClose(pad);
    }
}

void SdlEventPump::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        handle(e);
    }
}

void SdlEventPump::deliverInput() {
    // The list is taken out before it is run, because a closure that queues more input would
    // otherwise grow the vector under the loop. Such input waits for the next call. The clear()
    // gives the moved-from vector a known, empty state.
    auto pending = std::move(_input);
    _input.clear();
    for (auto& deliver : pending) {
        deliver();
    }
}

void SdlEventPump::queue(std::function<void()> deliver) {
    _input.push_back(std::move(deliver));
}

void SdlEventPump::queueEntry(InputReplay::Entry entry) {
    // The entry is captured by value, as it outlives the caller's. `_recorder` is read when the
    // closure runs, not when it is queued, so a recorder set in between still gets this input.
    queue([this, entry] {
        if (_recorder) {
            _recorder->record(entry);
        }
        InputReplay::dispatch(entry);
    });
}

void SdlEventPump::queueTouch(EventTouch::EventCode code, int x, int y) {
    InputReplay::Entry e;
    e.kind = InputReplay::Entry::Kind::TOUCH;
    e.touch = code;
    // Converted when the event is read, so what is recorded and dispatched is the converted
    // position, not SDL's window pixels.
    e.location =
        Director::getInstance()->convertToGL(Vec2(static_cast<float>(x), static_cast<float>(y)));
    queueEntry(std::move(e));
}

// An example with Left arrow and d-pad left, which share a code: arrow down returns true, d-pad
// down false, arrow up false because the d-pad still holds the code, d-pad up true. Callers queue
// an entry only on true.
bool SdlEventPump::hold(KeyCode code, SDL_JoystickID device, int input, bool pressed) {
    const auto sameCode = [code](const HeldInput& h) { return h.code == code; };
    const auto it = std::find_if(_held.begin(), _held.end(), [&](const HeldInput& h) {
        return h.code == code && h.device == device && h.input == input;
    });
    if (pressed) {
        // A second press of the same input must not add a second record, since one release would
        // then leave the code held.
        if (it != _held.end()) {
            return false;
        }
        // Asked before the push, as the new record would itself match. The release below asks
        // after the erase for the same reason.
        const bool first = std::none_of(_held.begin(), _held.end(), sameCode);
        _held.push_back({code, device, input});
        return first;
    }
    if (it == _held.end()) {
        return false; // pressed before the window had the keyboard, or already let go
    }
    _held.erase(it);
    return std::none_of(_held.begin(), _held.end(), sameCode);
}

// A pad pulled out sends no releases: let go of everything it held, once per code.
void SdlEventPump::padRemoved(SDL_JoystickID pad) {
    // Works on a copy, because hold() erases from `_held` and would invalidate iterators into it.
    std::vector<HeldInput> fromPad;
    std::copy_if(_held.begin(), _held.end(), std::back_inserter(fromPad),
                 [pad](const HeldInput& h) { return h.device == pad; });
    for (const HeldInput& h : fromPad) {
        // False while a key or another pad still holds the code, which then stays pressed for the
        // game.
        if (hold(h.code, h.device, h.input, false)) {
            InputReplay::Entry e;
            // Sent as KEY rather than PAD: a HeldInput keeps the code but no button name.
            e.kind = InputReplay::Entry::Kind::KEY;
            e.key = h.code;
            e.pressed = false;
            queueEntry(std::move(e));
        }
    }
    _sticks.erase(pad);
    // The removal event carries the joystick's instance id while `_pads` holds controller handles,
    // so each handle is asked for its id.
    const auto open = std::find_if(_pads.begin(), _pads.end(), [pad](SDL_GameController* c) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == pad;
    });
    if (open != _pads.end()) {
        SDL_GameControllerClose(*open);
        _pads.erase(open);
    }
}

void SdlEventPump::setKeyBindings(const std::map<std::string, std::string>& keys) {
    // What each action is in the game: the key the built-in binding sends.
    static const std::map<std::string, KeyCode> kActions = {{"left", KeyCode::KEY_LEFT_ARROW},
                                                            {"right", KeyCode::KEY_RIGHT_ARROW},
                                                            {"jump", KeyCode::KEY_SPACE},
                                                            {"press", KeyCode::KEY_RETURN},
                                                            {"back", KeyCode::KEY_BACK}};
    // Starts over, so the new bindings replace the earlier ones instead of adding to them.
    _bindings.clear();
    for (const auto& [action, name] : keys) {
        const auto known = kActions.find(action);
        const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
        // An unknown action and an unknown key name are treated alike: that pair is logged and
        // skipped, and the others still apply.
        if (known == kActions.end() || key == SDLK_UNKNOWN) {
            log("desktop settings: no key \"%s\" for %s; the built-in keys stay", name.c_str(),
                action.c_str());
            continue;
        }
        // If two actions name the same key, the later one in the map's sorted order wins: with
        // "jump" and "left" both on X, X means left.
        _bindings[key] = known->second;
    }
}

void SdlEventPump::queueKey(SDL_Keycode key, bool pressed) {
    // The player's binding is asked first and replaces the built-in meaning of that one key. With
    // "jump" on W, W sends KEY_SPACE instead of its letter, and Space goes on working.
    const auto bound = _bindings.find(key);
    const KeyCode code = bound != _bindings.end() ? bound->second : keyFromSdl(key);
    // KEY_NONE is tested first so that unmapped keys never enter `_held`, where they would all
    // share one code.
    if (code == KeyCode::KEY_NONE || !hold(code, kKeyboard, key, pressed)) {
        return;
    }
    InputReplay::Entry e;
    e.kind = InputReplay::Entry::Kind::KEY;
    e.key = code;
    e.pressed = pressed;
    queueEntry(std::move(e));
}

void SdlEventPump::queuePad(const char* button, bool pressed, SDL_JoystickID pad, int input) {
    InputReplay::Entry e;
    e.kind = InputReplay::Entry::Kind::PAD;
    e.key = InputReplay::padKey(button);
    e.pressed = pressed;
    e.name = button;
    // As in queueKey, the code is tested before hold() records anything, and a press or release
    // that does not change the code's state is dropped.
    if (e.key != KeyCode::KEY_NONE && hold(e.key, pad, input, pressed)) {
        queueEntry(std::move(e));
    }
}

void SdlEventPump::stick(const char* negative, const char* positive, int value, int& state,
                         SDL_JoystickID pad, int input) {
    // Reduces the axis to -1, 0 or 1: 20000 gives 1, -20000 gives -1, and 16000 itself still
    // counts as centred.
    const int next = value < -kStickThreshold ? -1 : (value > kStickThreshold ? 1 : 0);
    // One push of the stick sends many axis values; only a change of direction goes further.
    if (next == state) {
        return;
    }
    // The old direction is released before the new one is pressed, because a quick flick can cross
    // over with no centred value between. Going from -1 to 20000 on the X axis queues the release
    // of stickleft, then the press of stickright.
    if (state != 0) {
        queuePad(state < 0 ? negative : positive, false, pad, input + (state < 0 ? 0 : 1));
    }
    if (next != 0) {
        queuePad(next < 0 ? negative : positive, true, pad, input + (next < 0 ? 0 : 1));
    }
    // `state` refers into `_sticks`, so this is what the pad's next axis event is compared with.
    state = next;
}

bool SdlEventPump::isFullscreenChord(const SDL_KeyboardEvent& key) const {
    const SDL_Keycode sym = key.keysym.sym;
    const bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
    // KMOD_ALT matches either Alt key. F11 counts whatever modifiers are held.
    return sym == SDLK_F11 || (enter && (key.keysym.mod & KMOD_ALT) != 0);
}

bool SdlEventPump::takeRedraw() {
    // Reading clears the flag, so several exposures and size changes before the call lead to one
    // repaint.
    const bool redraw = _redraw;
    _redraw = false;
    return redraw;
}

void SdlEventPump::followWindowState() {
    // A window restored (or un-maximised) while another one has the keyboard stays in the
    // background until it gets the focus back.
    if (_minimized || !_focused) {
        if (!_app.isInBackground()) {
            // Queued, not called at once, so that it comes after the touches already waiting in
            // `_input`. The test above keeps it to the moment of leaving the foreground, though
            // further window events may arrive while in the background.
            queue([] { Director::getInstance()->getEventDispatcher()->cancelAllTouches(); });
            // The button may be let go over another window. Motion and release are now ignored
            // until a new press, so no MOVED or ENDED follows the cancelled touch.
            _mouseDown = false;
        }
        _app.enterBackground();
    } else {
        _app.enterForeground();
    }
}

void SdlEventPump::handle(const SDL_Event& e) {
    Director* director = Director::getInstance();
    switch (e.type) {
    case SDL_QUIT:
        director->end();
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            director->setFrameSize(static_cast<float>(e.window.data1),
                                   static_cast<float>(e.window.data2));
            _redraw = true;
            break;
        }
        case SDL_WINDOWEVENT_EXPOSED:
            _redraw = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            _minimized = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            _focused = false;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            _minimized = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            _focused = true;
            break;
        default:
            break;
        }
        followWindowState();
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
            _mouseDown = true;
            queueTouch(EventTouch::EventCode::BEGAN, e.button.x, e.button.y);
        }
        break;
    case SDL_MOUSEMOTION:
        if (_mouseDown) {
            queueTouch(EventTouch::EventCode::MOVED, e.motion.x, e.motion.y);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        // Without a press on record there was no BEGAN, or its touch has been cancelled, so no
        // ENDED is sent.
        if (e.button.button == SDL_BUTTON_LEFT && _mouseDown) {
            _mouseDown = false;
            queueTouch(EventTouch::EventCode::ENDED, e.button.x, e.button.y);
        }
        break;
    case SDL_KEYDOWN:
        if (isFullscreenChord(e.key)) {
            // Only Enter needs remembering, since its release may come after Alt is up and look
            // like an ordinary Enter. F11 is recognised by the key alone when it is released.
            if (e.key.keysym.sym != SDLK_F11) {
                _chordEnterDown = true;
            }
            // Auto-repeat is swallowed here too, so holding the chord switches once.
            if (!e.key.repeat && _toggleFullscreen) {
                _toggleFullscreen();
            }
        } else if (!e.key.repeat) {
            queueKey(e.key.keysym.sym, true);
        }
        break;
    case SDL_KEYUP:
        if (_chordEnterDown &&
            (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)) {
            _chordEnterDown = false; // Alt may already be up; this Enter was never the game's
        } else if (e.key.keysym.sym != SDLK_F11) {
            // May be the release of a key whose press was never queued; hold() finds no record of
            // it and drops it.
            queueKey(e.key.keysym.sym, false);
        }
        break;
    case SDL_CONTROLLERDEVICEADDED:
        // For an added device `which` is a device index, as the open call expects. In the other
        // controller events it is the instance id, the one `_held` and `_sticks` go by.
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
            _pads.push_back(pad);
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        padRemoved(e.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (const char* name = padButtonName(e.cbutton.button)) {
            queuePad(name, e.type == SDL_CONTROLLERBUTTONDOWN, e.cbutton.which, e.cbutton.button);
        }
        break;
    case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
            // The [] creates a centred Stick at a pad's first motion. A reference into a std::map
            // stays valid when other pads are added, so stick() can update it in place.
            stick("stickleft", "stickright", e.caxis.value, _sticks[e.caxis.which].x, e.caxis.which,
                  kStickXInput);
        } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
            // SDL's vertical axis grows downwards, so the negative direction is up.
            stick("stickup", "stickdown", e.caxis.value, _sticks[e.caxis.which].y, e.caxis.which,
                  kStickYInput);
        }
        break;
    default:
        break;
    }
}

} // namespace engine
