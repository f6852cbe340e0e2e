#include "platform/desktop/AnalyticsLog.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/system/FileUtils.h"

#include <fstream>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

std::string AnalyticsLog::formatLine(double time, const std::string& event,
                                     const std::map<std::string, std::string>& params) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("time");
    writer.Double(time);
    writer.Key("event");
    writer.String(event.c_str(), static_cast<rapidjson::SizeType>(event.size()));
    writer.Key("params");
    writer.StartObject();
    for (const auto& [key, value] : params) {
        writer.Key(key.c_str(), static_cast<rapidjson::SizeType>(key.size()));
        writer.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
    }
    writer.EndObject();
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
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
