#pragma once

#include <functional>
#include <string_view>

namespace engine {

// Debug lines are for developers and show only with --debug. Warnings (something went wrong
// and the game did something about it) and errors (the game cannot do what it was asked)
// always reach standard error, so a player sees them without any option.
enum class LogLevel { Debug, Warning, Error };

// One printf-style line at each level.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

class Log {
public:
    using Sink = std::function<void(std::string_view line)>;
    using LevelSink = std::function<void(LogLevel level, std::string_view line)>;

    // A sink installed by a test receives every line, of every level, and nothing reaches
    // standard error meanwhile.
    static void setSink(Sink sink);
    static void setSink(LevelSink sink);
    static void resetSink();
    // Turns the debug lines on or off (warnings and errors are always on).
    static void setEnabled(bool enabled);
    static bool isEnabled();
    // True when a debug line would be shown or taken by a sink: callers that format a line
    // themselves before log() ask this first.
    static bool wantsDebug();
    // Writes one finished line (without the trailing newline).
    static void write(std::string_view line, LogLevel level = LogLevel::Debug);
};

} // namespace engine
