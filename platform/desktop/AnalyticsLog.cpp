#include "platform/desktop/AnalyticsLog.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/system/FileUtils.h"

#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    if (struct stat named{}; stat(file.c_str(), &named) == 0 && !S_ISREG(named.st_mode)) {
        if (!failureLogged_) {
            engine::logWarning("analytics: %s is not a regular file; events are not logged",
                               file.c_str());
            failureLogged_ = true;
        }
        return false;
    }
    // Never blocks on a FIFO put under the name meanwhile, and writes only into a regular file.
    const int fd = open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    struct stat st {};
    const bool regular = fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const std::string line = formatLine(engine::Clock::hiresTime(), event, params) + "\n";
    const bool written =
        regular && write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    if (fd >= 0) {
        close(fd);
    }
    if (!written) {
        if (!failureLogged_) {
            if (fd >= 0 && !regular) {
                engine::logWarning("analytics: %s is not a regular file; events are not logged",
                                   file.c_str());
            } else {
                engine::log("analytics: cannot write %s", file.c_str());
            }
            failureLogged_ = true;
        }
        return false;
    }
    return true;
}
