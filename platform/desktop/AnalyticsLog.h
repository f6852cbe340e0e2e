#pragma once

#include <map>
#include <string>

// The desktop stand-in for the analytics service: one JSON line per event, appended to
// "analytics.jsonl" in the writable folder.
class AnalyticsLog {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    // `{"time":<seconds>,"event":"...","params":{...}}`, params in key order.
    static std::string formatLine(double time, const std::string& event,
                                  const std::map<std::string, std::string>& params);

    // Returns false (with one log line) when the file cannot be written.
    bool append(const std::string& event, const std::map<std::string, std::string>& params);

    // Empty means the writable folder's file.
    void setPath(std::string path) { path_ = std::move(path); }
    std::string path() const;

private:
    std::string path_;
    bool failureLogged_ = false;
};
