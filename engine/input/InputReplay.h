#pragma once

#include "engine/core/Vec2.h"
#include "engine/input/EventKeyboard.h"
#include "engine/input/EventTouch.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Recorded input for --replay (and what --record writes): a text file, one event per line,
// `#` starts a comment.
//   level <n>                                               header: the level it was made in
//   seed <n>                                                header: the random seed of the run
//   <frame> touch began|moved|ended|cancelled <x> <y> [id]   design coordinates
//   <frame> key pressed|released <engine key code>
//   <frame> pad pressed|released <button>                   a gamepad button or stick direction
//   <frame> event <custom event name>
// Frames count from 0, the first frame of the run. Events of one frame keep file order.
// Lines that do not parse are skipped, each with an error text; the rest still replays.
class InputReplay {
public:
    struct Entry {
        enum class Kind { TOUCH, KEY, PAD, CUSTOM };
        uint64_t frame = 0;
        Kind kind = Kind::TOUCH;
        EventTouch::EventCode touch = EventTouch::EventCode::BEGAN;
        Vec2 location;
        int touchId = 0;
        // For KEY the key itself; for PAD the key the button stands for in the game.
        EventKeyboard::KeyCode key = EventKeyboard::KeyCode::KEY_NONE;
        bool pressed = false;
        std::string name; // the custom event, or the gamepad button
    };

    // Keeps at most this many error lines (a binary file would make one per line).
    static constexpr size_t kMaxErrors = 20;
    static constexpr size_t kMaxNameBytes = 256;

    // A replay is a few lines a second of play: far more is not one (or a device that never
    // ends, such as /dev/zero).
    static constexpr size_t kMaxFileBytes = 16 * 1024 * 1024;

    static InputReplay parse(std::string_view text);
    // Reads a replay file whole: only a regular file (never a folder or a FIFO, which would
    // block), and only up to kMaxFileBytes. False with the reason ("not found", ...) otherwise.
    static bool readFile(const std::string& path, std::string& text, std::string& reason);

    // One line of the file for an entry, without its newline; parse reads it back the same.
    static std::string format(const Entry& entry);
    // The key a gamepad button name stands for ("a", "dpleft", "stickleft", ...), or
    // KEY_NONE for a name the format does not know.
    static EventKeyboard::KeyCode padKey(std::string_view button);
    // Hands one entry to the Director's event dispatcher.
    static void dispatch(const Entry& entry);

    const std::vector<Entry>& entries() const { return _entries; }
    const std::vector<std::string>& errors() const { return _errors; }
    size_t badLines() const { return _badLines; }
    const std::optional<int>& level() const { return _level; }
    const std::optional<uint64_t>& seed() const { return _seed; }

    // Delivers the entries of one frame to the Director's event dispatcher, writing each to
    // the recorder too when one is given.
    void deliver(uint64_t frame, class InputRecorder* recorder = nullptr);

private:
    // A `level` or `seed` line; empty when good.
    std::string parseHeader(const std::vector<std::string_view>& words);

    std::vector<Entry> _entries; // sorted by frame
    std::vector<std::string> _errors;
    size_t _badLines = 0;
    size_t _next = 0;
    std::optional<int> _level;
    std::optional<uint64_t> _seed;
};

} // namespace engine
