#pragma once

#include <functional>
#include <string_view>

namespace engine {

// One printf-style debug line. Quiet unless enabled (--debug), except that a sink installed
// by a test receives every line.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

class Log {
public:
    using Sink = std::function<void(std::string_view line)>;

    static void setSink(Sink sink);
    static void resetSink();
    static void setEnabled(bool enabled);
    static bool isEnabled();
    // Writes one finished line (without the trailing newline).
    static void write(std::string_view line);
};

} // namespace engine
