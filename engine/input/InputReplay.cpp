/*
 * Turns replay text into entries sorted by frame, writes entries back as text, and feeds them to
 * the game as input. The usual path is readFile, then parse, then deliver with a rising frame
 * number. parse splits each line into words and hands them to parseHeader or parseLine, which
 * return an error text, empty when the line is good. deliver walks the sorted entries with the
 * _next cursor, which only moves forward, and sends them through dispatch. format and parseLine
 * must change together, since one writes what the other reads.
 */
#include "engine/input/InputReplay.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/InputRecorder.h"
#include "engine/system/Director.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {
// The views point into the caller's text, which must outlive them. '\r' counts as a blank, so
// files with CRLF line ends parse the same.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
            ++i;
        }
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            ++i;
        }
        // Trailing blanks bring i to the end with nothing read; without this test they would add
        // an empty word and upset the word counts.
        if (i > start) {
            out.push_back(line.substr(start, i - start));
        }
    }
    return out;
}

// Succeeds only when the whole word is the number: "12" passes, "12x" stops at the x and fails.
// from_chars takes no leading blank or plus sign, nor a minus for an unsigned T, and a value too
// large for T fails as well.
template <typename T> bool number(std::string_view w, T& out) {
    auto [ptr, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
    return ec == std::errc() && ptr == w.data() + w.size();
}

// The gamepad's buttons and stick directions, with the keys the desktop gives the game for them.
struct PadButton {
    std::string_view name;
    EventKeyboard::KeyCode key;
};
// Some names share a key, such as dpleft and stickleft, so a key cannot be turned back into its
// button; a PAD entry therefore keeps the name too. No row may map to KEY_NONE, which padKey
// returns for an unknown name.
constexpr PadButton kPadButtons[] = {
    {"a", EventKeyboard::KeyCode::KEY_SPACE},
    {"b", EventKeyboard::KeyCode::KEY_GAMEPAD_B},
    {"x", EventKeyboard::KeyCode::KEY_GAMEPAD_X},
    {"y", EventKeyboard::KeyCode::KEY_GAMEPAD_Y},
    {"start", EventKeyboard::KeyCode::KEY_GAMEPAD_START},
    {"back", EventKeyboard::KeyCode::KEY_BACK},
    {"dpleft", EventKeyboard::KeyCode::KEY_LEFT_ARROW},
    {"dpright", EventKeyboard::KeyCode::KEY_RIGHT_ARROW},
    {"dpup", EventKeyboard::KeyCode::KEY_UP_ARROW},
    {"dpdown", EventKeyboard::KeyCode::KEY_DOWN_ARROW},
    {"stickleft", EventKeyboard::KeyCode::KEY_LEFT_ARROW},
    {"stickright", EventKeyboard::KeyCode::KEY_RIGHT_ARROW},
    {"stickup", EventKeyboard::KeyCode::KEY_UP_ARROW},
    {"stickdown", EventKeyboard::KeyCode::KEY_DOWN_ARROW},
};

bool coordinate(std::string_view w, float& out) {
    // Design coordinates stay within a generous band around the screen.
    constexpr float kLimit = 1.0e6f;
    // from_chars also reads "inf" and "nan" as floats, so a word that parses is not yet a usable
    // coordinate.
    return number(w, out) && std::isfinite(out) && std::fabs(out) <= kLimit;
}

// Empty when the line is good.
std::string parseLine(const std::vector<std::string_view>& w, InputReplay::Entry& e) {
    using Entry = InputReplay::Entry;
    if (w.size() < 2) {
        return "expected <frame> <kind> ...";
    }
    // A failure from here on can leave e partly filled; parse drops the entry in that case.
    if (!number(w[0], e.frame)) {
        return "bad frame number";
    }
    if (w[1] == "touch") {
        // "12 touch began 100 200.5" has five words, so touchId keeps its default 0; a sixth word
        // would be the id.
        if (w.size() != 5 && w.size() != 6) {
            return "touch wants a phase, x, y and an optional id";
        }
        e.kind = Entry::Kind::TOUCH;
        if (w[2] == "began") {
            e.touch = EventTouch::EventCode::BEGAN;
        } else if (w[2] == "moved") {
            e.touch = EventTouch::EventCode::MOVED;
        } else if (w[2] == "ended") {
            e.touch = EventTouch::EventCode::ENDED;
        } else if (w[2] == "cancelled") {
            e.touch = EventTouch::EventCode::CANCELLED;
        } else {
            return "unknown touch phase";
        }
        if (!coordinate(w[3], e.location.x) || !coordinate(w[4], e.location.y)) {
            return "bad touch coordinates";
        }
        if (w.size() == 6 && (!number(w[5], e.touchId) || e.touchId < 0)) {
            return "bad touch id";
        }
        return {};
    }
    if (w[1] == "key") {
        if (w.size() != 4) {
            return "key wants pressed or released and a key code";
        }
        e.kind = Entry::Kind::KEY;
        if (w[2] == "pressed") {
            e.pressed = true;
        } else if (w[2] == "released") {
            e.pressed = false;
        } else {
            return "key wants pressed or released";
        }
        int code = 0;
        if (!number(w[3], code) || code < 0) {
            return "bad key code";
        }
        // The number is the enum's own value, the same one format prints for a KEY entry.
        e.key = static_cast<EventKeyboard::KeyCode>(code);
        return {};
    }
    if (w[1] == "pad") {
        if (w.size() != 4) {
            return "pad wants pressed or released and a button";
        }
        e.kind = Entry::Kind::PAD;
        if (w[2] == "pressed") {
            e.pressed = true;
        } else if (w[2] == "released") {
            e.pressed = false;
        } else {
            return "pad wants pressed or released";
        }
        e.key = InputReplay::padKey(w[3]);
        if (e.key == EventKeyboard::KeyCode::KEY_NONE) {
            return "unknown gamepad button";
        }
        e.name = std::string(w[3]);
        return {};
    }
    if (w[1] == "event") {
        // format cuts names at the same limit, so a name of an accepted length is not shortened
        // when it is written back.
        if (w.size() != 3 || w[2].size() > InputReplay::kMaxNameBytes) {
            return "event wants one name";
        }
        // A control byte (a NUL above all) could not be written back: the recorder would cut
        // the name there and the replay send another event.
        for (const char c : w[2]) {
            // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative
            // there, count as below 0x20 and be refused.
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                return "event name has a control character";
            }
        }
        e.kind = Entry::Kind::CUSTOM;
        e.name = std::string(w[2]);
        return {};
    }
    return "unknown kind";
}
} // namespace

bool InputReplay::readFile(const std::string& path, std::string& text, std::string& reason) {
    // Without O_NONBLOCK, opening a FIFO would wait for a writer before fstat could reject it. The
    // checks use the open descriptor, so they are about the very file that is read.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        reason = errno == ENOENT ? "not found" : std::strerror(errno);
        return false;
    }
    struct stat st {};
    bool ok = fstat(fd, &st) == 0;
    if (!ok || !S_ISREG(st.st_mode)) {
        reason = "is not a regular file";
    } else if (static_cast<uint64_t>(st.st_size) > kMaxFileBytes) {
        reason = "is larger than " + std::to_string(kMaxFileBytes) + " bytes";
    } else {
        text.assign(static_cast<size_t>(st.st_size), '\0');
        size_t got = 0;
        // One read may return fewer bytes than asked, and a signal may interrupt it, so it repeats
        // until the size fstat gave is reached. If the file shrank meanwhile, read returns 0 and
        // the text is cut to what arrived.
        while (got < text.size()) {
            const ssize_t n = read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break;
            }
            got += static_cast<size_t>(n);
        }
        text.resize(got);
        close(fd);
        return true;
    }
    close(fd);
    return false;
}

InputReplay InputReplay::parse(std::string_view text) {
    InputReplay replay;
    size_t lineNumber = 0;
    size_t at = 0;
    // For "a\nb", 3 bytes long, at goes 0, 2, 4 and the loop ends. Text that ends in a newline
    // gives one more, empty line, which is skipped below.
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // Blank and comment lines count too, so the number in an error matches what an editor
        // shows.
        ++lineNumber;
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        const auto w = words(line);
        if (w.empty()) {
            continue;
        }
        std::string error;
        // Header lines may stand anywhere, and the last good one of each kind wins. A bad one
        // keeps its error, skips parseLine and is counted with the other bad lines below.
        if (w[0] == "level" || w[0] == "seed") {
            error = replay.parseHeader(w);
            if (error.empty()) {
                continue;
            }
        }
        Entry entry;
        if (error.empty()) {
            error = parseLine(w, entry);
        }
        if (!error.empty()) {
            // The count goes on after the list is full: 25 bad lines give a count of 25 and 20
            // messages.
            ++replay._badLines;
            if (replay._errors.size() < kMaxErrors) {
                replay._errors.push_back("line " + std::to_string(lineNumber) + ": " + error);
            }
            continue;
        }
        replay._entries.push_back(std::move(entry));
    }
    // deliver needs ascending frames, and the stable sort keeps file order within a frame: a press
    // and its release in frame 5 must not change places.
    std::stable_sort(replay._entries.begin(), replay._entries.end(),
                     [](const Entry& a, const Entry& b) { return a.frame < b.frame; });
    return replay;
}

std::string InputReplay::parseHeader(const std::vector<std::string_view>& w) {
    if (w.size() != 2) {
        std::string error(w[0]);
        error.append(" wants one number");
        return error;
    }
    if (w[0] == "level") {
        // Parsed into a local first, so a word like "5x" cannot overwrite a level read earlier.
        int level = 0;
        if (!number(w[1], level)) {
            return "bad level number";
        }
        _level = level;
    } else {
        uint64_t seed = 0;
        if (!number(w[1], seed)) {
            return "bad seed";
        }
        _seed = seed;
    }
    return {};
}

EventKeyboard::KeyCode InputReplay::padKey(std::string_view button) {
    for (const auto& b : kPadButtons) {
        if (b.name == button) {
            return b.key;
        }
    }
    return EventKeyboard::KeyCode::KEY_NONE;
}

std::string InputReplay::format(const Entry& e) {
    // Indexed by the numeric value of EventTouch::EventCode, so the order here must follow that
    // enum.
    static constexpr const char* kPhases[] = {"began", "moved", "ended", "cancelled"};
    const auto frame = static_cast<unsigned long long>(e.frame);
    const char* state = e.pressed ? "pressed" : "released";
    // The longest line is a pad release: 20 digits of frame, 14 characters of fixed text, 256 of
    // name and the final NUL make 291 of the 320 bytes.
    char line[64 + kMaxNameBytes];
    switch (e.kind) {
    case Entry::Kind::TOUCH:
        // %.9g keeps every bit of a float, so the replay touches exactly the recorded spot.
        if (e.touchId != 0) {
            std::snprintf(line, sizeof line, "%llu touch %s %.9g %.9g %d", frame,
                          kPhases[static_cast<int>(e.touch)], e.location.x, e.location.y,
                          e.touchId);
        } else {
            std::snprintf(line, sizeof line, "%llu touch %s %.9g %.9g", frame,
                          kPhases[static_cast<int>(e.touch)], e.location.x, e.location.y);
        }
        break;
    case Entry::Kind::KEY:
        std::snprintf(line, sizeof line, "%llu key %s %d", frame, state, static_cast<int>(e.key));
        break;
    case Entry::Kind::PAD:
        std::snprintf(line, sizeof line, "%llu pad %s %.*s", frame, state,
                      static_cast<int>(std::min(e.name.size(), kMaxNameBytes)), e.name.c_str());
        break;
    case Entry::Kind::CUSTOM:
        std::snprintf(line, sizeof line, "%llu event %.*s", frame,
                      static_cast<int>(std::min(e.name.size(), kMaxNameBytes)), e.name.c_str());
        break;
    }
    return line;
}

void InputReplay::dispatch(const Entry& e) {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    switch (e.kind) {
    case Entry::Kind::TOUCH:
        dispatcher->dispatchTouch(e.touch, e.touchId, e.location);
        break;
    case Entry::Kind::KEY:
    case Entry::Kind::PAD:
        // A pad entry reaches the game as an ordinary key press; its key must already be filled
        // in, as parseLine does through padKey.
        dispatcher->dispatchKey(e.key, e.pressed);
        break;
    case Entry::Kind::CUSTOM:
        dispatcher->dispatchCustomEvent(e.name);
        break;
    }
}

// With entries at frames 3, 5, 5 and 9, a first call for frame 5 drops the 3, sends both 5s and
// stops at the 9. A later call for a lower frame sends nothing, as the cursor does not go back.
void InputReplay::deliver(uint64_t frame, InputRecorder* recorder) {
    while (_next < _entries.size() && _entries[_next].frame < frame) {
        ++_next; // frames that never ran (a stopped animation)
    }
    while (_next < _entries.size() && _entries[_next].frame == frame) {
        // Recorded before it is dispatched, so an event whose handler crashes the game is already
        // in the file. The recorder stamps its own current frame, so the caller must have set that
        // first.
        if (recorder) {
            recorder->record(_entries[_next]);
        }
        // The cursor moves on before the handlers run, so a nested call to deliver would not send
        // the same entry twice.
        dispatch(_entries[_next++]);
    }
}

} // namespace engine
