#pragma once

#include <map>
#include <string>

// Where Utils hands analytics events: the Java bridge registers itself when it is created, so
// the shared services need not depend on the platform layer.
class AnalyticsBridge {
public:
    virtual ~AnalyticsBridge() = default;
    virtual void sendFlurry(const std::string& event,
                            std::map<std::string, std::string> params) = 0;
    virtual void closeFlurry() = 0;
};
