#include "engine/system/UserDefault.h"

#include <map>

namespace engine {

// Placeholder until the SQLite store lands: values live in memory only.
class UserDefaultStore {
public:
    std::map<std::string, std::string> values;
    std::string path;
};

namespace {
std::unique_ptr<UserDefault> instance;
}

UserDefault* UserDefault::getInstance() {
    if (!instance) {
        instance.reset(new UserDefault());
    }
    return instance.get();
}

void UserDefault::destroyInstance() {
    instance.reset();
}

UserDefault::UserDefault() : store_(std::make_unique<UserDefaultStore>()) {}
UserDefault::~UserDefault() = default;

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    auto it = store_->values.find(key);
    return it == store_->values.end() ? defaultValue : it->second == "1";
}
int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    auto it = store_->values.find(key);
    return it == store_->values.end() ? defaultValue : std::stoi(it->second);
}
float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    auto it = store_->values.find(key);
    return it == store_->values.end() ? defaultValue : std::stof(it->second);
}
double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    auto it = store_->values.find(key);
    return it == store_->values.end() ? defaultValue : std::stod(it->second);
}
std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    auto it = store_->values.find(key);
    return it == store_->values.end() ? defaultValue : it->second;
}
void UserDefault::setBoolForKey(const std::string& key, bool value) {
    store_->values[key] = value ? "1" : "0";
}
void UserDefault::setIntegerForKey(const std::string& key, int value) {
    store_->values[key] = std::to_string(value);
}
void UserDefault::setFloatForKey(const std::string& key, float value) {
    store_->values[key] = std::to_string(value);
}
void UserDefault::setDoubleForKey(const std::string& key, double value) {
    store_->values[key] = std::to_string(value);
}
void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    store_->values[key] = value;
}
bool UserDefault::hasKey(const std::string& key) {
    return store_->values.count(key) != 0;
}
void UserDefault::deleteValueForKey(const std::string& key) {
    store_->values.erase(key);
}
bool UserDefault::flush() {
    return true;
}
size_t UserDefault::pendingCount() const {
    return 0;
}
const std::string& UserDefault::getFilePath() const {
    return store_->path;
}

} // namespace engine
