#pragma once

#include "engine/core/Log.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::test {

// Collects every engine log line while it lives.
class LogCapture {
public:
    LogCapture() {
        engine::Log::setSink([this](std::string_view line) { lines_.emplace_back(line); });
    }
    ~LogCapture() { engine::Log::resetSink(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    size_t count(std::string_view needle) const {
        return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const auto& l) {
            return l.find(needle) != std::string::npos;
        }));
    }
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
};

} // namespace tolvane::test
