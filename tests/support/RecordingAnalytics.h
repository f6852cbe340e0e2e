#pragma once

#include "services/AnalyticsBridge.h"

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tolvane::test {

// Keeps every analytics event the game sends while it is installed. Header-only: for suites
// that link tolvane_services.
class RecordingAnalytics : public AnalyticsBridge {
public:
    using Params = std::map<std::string, std::string>;

    void sendFlurry(const std::string& event, Params params) override {
        events.emplace_back(event, std::move(params));
    }
    void closeFlurry() override {}

    size_t count(const std::string& event) const {
        size_t n = 0;
        for (const auto& e : events) {
            n += e.first == event ? 1 : 0;
        }
        return n;
    }
    // The parameters of the latest event of that name, or null.
    const Params* last(const std::string& event) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (it->first == event) {
                return &it->second;
            }
        }
        return nullptr;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : events) {
            out.push_back(e.first);
        }
        return out;
    }

    std::vector<std::pair<std::string, Params>> events;
};

} // namespace tolvane::test
