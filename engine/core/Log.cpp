/*
 * Formats printf-style lines and sends them either to an installed sink or to standard error. The
 * level functions share one formatter, which passes its text to Log::write; that takes the lock
 * and picks the destination. Sink, switch and lock live in one shared state, and a change to sink
 * or switch must also refresh the atomic flag that log() tests before formatting.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

namespace engine {

namespace {
constexpr size_t kLineBytes = 4096;

struct LogState {
    std::mutex mutex;
    Log::LevelSink sink;
    bool enabled = false;
    // Enabled or a sink: read without the lock, so a debug line nobody takes costs no
    // formatting (the frame loop logs with floats).
    std::atomic<bool> debugTaken{false};
};

LogState& state() {
    // Built on first use, so code running in static initialisers can already log.
    static LogState s;
    return s;
}

void writeFormatted(LogLevel level, const char* format, va_list args) {
    char buffer[kLineBytes];
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    if (n < 0) {
        return;
    }
    // vsnprintf returns the length the full text needs, not what fitted: 5000 is cut to the 4095
    // bytes before the terminator.
    std::string_view line(buffer, std::min(static_cast<size_t>(n), sizeof buffer - 1));
    while (!line.empty() && line.back() == '\n') {
        line.remove_suffix(1);
    }
    Log::write(line, level);
}

const char* prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Warning:
        return "tolvane: warning: ";
    case LogLevel::Error:
        return "tolvane: error: ";
    case LogLevel::Debug:
        break;
    }
    return "";
}

// Lines carry what files and servers sent (names, answers); a control byte written raw could
// move the terminal's cursor or recolour what follows, so each one is shown as \xNN.
std::string printable(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        // An inner newline becomes \x0a, so one message stays on one line; bytes from 0x80 up, as
        // in UTF-8, pass unchanged.
        if ((byte < 0x20 && c != '\t') || byte == 0x7f) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}
} // namespace

void log(const char* format, ...) {
    if (!Log::wantsDebug()) {
        return;
    }
    va_list args;
    va_start(args, format);
    writeFormatted(LogLevel::Debug, format, args);
    va_end(args);
}

void logWarning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeFormatted(LogLevel::Warning, format, args);
    va_end(args);
}

void logError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeFormatted(LogLevel::Error, format, args);
    va_end(args);
}

void Log::write(std::string_view line, LogLevel level) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.sink) {
        // Runs with the lock held, and the mutex is not recursive, so a sink must not log or
        // change the sink itself. It gets the line without prefix or escapes.
        s.sink(level, line);
    } else if (s.enabled || level != LogLevel::Debug) {
        const std::string shown = printable(line);
        std::fprintf(stderr, "%s%s\n", prefix(level), shown.c_str());
    }
}

void Log::setSink(Sink sink) {
    // Caught before wrapping: a lambda around an empty function would count as a set sink and
    // throw when called.
    if (!sink) {
        resetSink();
        return;
    }
    setSink(LevelSink([sink = std::move(sink)](LogLevel, std::string_view line) { sink(line); }));
}

void Log::setSink(LevelSink sink) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.sink = std::move(sink);
    s.debugTaken = s.enabled || s.sink;
}

void Log::resetSink() {
    setSink(LevelSink());
}

void Log::setEnabled(bool enabled) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.enabled = enabled;
    s.debugTaken = s.enabled || s.sink;
}

bool Log::isEnabled() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return s.enabled;
}

bool Log::wantsDebug() {
    // Relaxed is enough, since write decides again under the lock.
    return state().debugTaken.load(std::memory_order_relaxed);
}

} // namespace engine
