#include "engine/core/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

namespace engine {

namespace {
constexpr size_t kLineBytes = 4096;

struct LogState {
    std::mutex mutex;
    Log::Sink sink;
    bool enabled = false;
};

LogState& state() {
    static LogState s;
    return s;
}
} // namespace

void log(const char* format, ...) {
    char buffer[kLineBytes];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) {
        return;
    }
    std::string_view line(buffer, std::min(static_cast<size_t>(n), sizeof buffer - 1));
    while (!line.empty() && line.back() == '\n') {
        line.remove_suffix(1);
    }
    Log::write(line);
}

void Log::write(std::string_view line) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.sink) {
        s.sink(line);
    } else if (s.enabled) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
}

void Log::setSink(Sink sink) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.sink = std::move(sink);
}

void Log::resetSink() {
    setSink(nullptr);
}

void Log::setEnabled(bool enabled) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.enabled = enabled;
}

bool Log::isEnabled() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return s.enabled;
}

} // namespace engine
