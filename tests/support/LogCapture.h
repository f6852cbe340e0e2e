#pragma once

#include "engine/core/Log.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::test {

// Collects every engine log line while it lives, with its level.
class LogCapture {
public:
    LogCapture() {
        engine::Log::setSink(
            engine::Log::LevelSink([this](engine::LogLevel level, std::string_view line) {
                lines_.emplace_back(line);
                levels_.push_back(level);
            }));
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
    // Lines at the level that hold the text (every line at the level for an empty text).
    size_t countAt(engine::LogLevel level, std::string_view needle = {}) const {
        size_t n = 0;
        for (size_t i = 0; i < lines_.size(); ++i) {
            n += levels_[i] == level && lines_[i].find(needle) != std::string::npos;
        }
        return n;
    }
    void clear() {
        lines_.clear();
        levels_.clear();
    }

private:
    std::vector<std::string> lines_;
    std::vector<engine::LogLevel> levels_;
};

} // namespace tolvane::test
