#pragma once

#include "engine/core/Vec2.h"
#include "engine/input/EventKeyboard.h"
#include "engine/input/EventTouch.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Recorded input for --replay: a text file, one event per line, `#` starts a comment.
//   <frame> touch began|moved|ended|cancelled <x> <y> [id]   design coordinates
//   <frame> key pressed|released <engine key code>
//   <frame> event <custom event name>
// Frames count from 0, the first frame of the run. Events of one frame keep file order.
// Lines that do not parse are skipped, each with an error text; the rest still replays.
class InputReplay {
public:
    struct Entry {
        enum class Kind { TOUCH, KEY, CUSTOM };
        uint64_t frame = 0;
        Kind kind = Kind::TOUCH;
        EventTouch::EventCode touch = EventTouch::EventCode::BEGAN;
        Vec2 location;
        int touchId = 0;
        EventKeyboard::KeyCode key = EventKeyboard::KeyCode::KEY_NONE;
        bool pressed = false;
        std::string name;
    };

    // Keeps at most this many error lines (a binary file would make one per line).
    static constexpr size_t kMaxErrors = 20;
    static constexpr size_t kMaxNameBytes = 256;

    static InputReplay parse(std::string_view text);

    const std::vector<Entry>& entries() const { return _entries; }
    const std::vector<std::string>& errors() const { return _errors; }
    size_t badLines() const { return _badLines; }

    // Delivers the entries of one frame to the Director's event dispatcher.
    void deliver(uint64_t frame);

private:
    std::vector<Entry> _entries; // sorted by frame
    std::vector<std::string> _errors;
    size_t _badLines = 0;
    size_t _next = 0;
};

} // namespace engine
