#include "platform/desktop/AnalyticsLog.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/system/FileUtils.h"

#include <cmath>
#include <cstdio>
#include <fstream>

namespace {

// JSON string escaping: quotes, backslashes and control characters; other bytes (UTF-8) are
// written as they are.
void appendJsonString(std::string& out, const std::string& text) {
    out += '"';
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

} // namespace

// Written by hand into one string reserved up front: the JSON writer's internal stack starts
// without a buffer and does pointer arithmetic on null the first time it grows.
std::string AnalyticsLog::formatLine(double time, const std::string& event,
                                     const std::map<std::string, std::string>& params) {
    std::string line;
    line.reserve(64 + event.size() + params.size() * 24);
    char number[40];
    // Seventeen significant digits give the double back exactly.
    std::snprintf(number, sizeof number, "%.17g", std::isfinite(time) ? time : 0.0);
    line += "{\"time\":";
    line += number;
    line += ",\"event\":";
    appendJsonString(line, event);
    line += ",\"params\":{";
    bool first = true;
    for (const auto& [key, value] : params) {
        if (!first) {
            line += ',';
        }
        first = false;
        appendJsonString(line, key);
        line += ':';
        appendJsonString(line, value);
    }
    line += "}}";
    return line;
}

std::string AnalyticsLog::path() const {
    if (!path_.empty()) {
        return path_;
    }
    return engine::FileUtils::getInstance()->getWritablePath() + kFileName;
}

bool AnalyticsLog::append(const std::string& event,
                          const std::map<std::string, std::string>& params) {
    const std::string file = path();
    std::ofstream out(file, std::ios::app | std::ios::binary);
    if (out) {
        out << formatLine(engine::Clock::hiresTime(), event, params) << '\n';
    }
    if (!out) {
        if (!failureLogged_) {
            engine::log("analytics: cannot write %s", file.c_str());
            failureLogged_ = true;
        }
        return false;
    }
    return true;
}
