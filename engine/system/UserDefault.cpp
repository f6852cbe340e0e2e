/*
 * Serves typed reads and writes from a map in memory and hands only the changed keys to
 * UserDefaultStore, which does the file work. A set or delete updates the map and marks the key
 * pending; flush() turns the marks into one batch and drops them only when the write succeeds.
 * Reads convert a value stored under another type where they can, and otherwise log it and return
 * the caller's default. getInstance() makes the one instance on demand and replaces it when the
 * store's path has changed; retryFailedFlush() and flushAtExit() act only on an instance that
 * already exists.
 */
#include "engine/system/UserDefault.h"

#include "engine/core/Log.h"
#include "engine/system/FileUtils.h"
#include "engine/system/UserDefaultStore.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>

namespace engine {

namespace {

std::function<void()>& flushListener() {
    static std::function<void()> listener;
    return listener;
}

std::unique_ptr<UserDefault> instance;

UserDefault::IntegerRule& integerRule() {
    static UserDefault::IntegerRule rule;
    return rule;
}

using Value = UserDefaultStore::Value;

// Strict number parsing: the whole text must be the number.
bool parseInteger(const std::string& s, int64_t& out) {
    // Empty text would pass both checks below: strtoll stops at the start, which is also the end.
    if (s.empty()) {
        return false;
    }
    // strtoll sets errno on overflow but never clears it, so an old error would reject a good
    // number.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    // "12abc" stops after 2 of its 5 characters and is refused.
    if (errno != 0 || end != s.c_str() + s.size()) {
        return false;
    }
    out = v;
    return true;
}

bool parseReal(const std::string& s, double& out) {
    if (s.empty()) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (errno != 0 || end != s.c_str() + s.size()) {
        return false;
    }
    out = v;
    return true;
}

std::string storePathNow() {
    return FileUtils::getInstance()->getWritablePath() + UserDefault::kFileName;
}

void logBadValue(const std::string& key, const char* wanted) {
    log("UserDefault: value of %s is not a %s; using the default", key.c_str(), wanted);
}

} // namespace

// Values as they are now (flushed or not) and the keys changed since the last flush.
struct UserDefault::State {
    std::unique_ptr<UserDefaultStore> db;
    std::unordered_map<std::string, Value> values;
    // A key marked false always has its value in values; put() and deleteValueForKey() keep the
    // two in step.
    std::map<std::string, bool> pending; // key -> deleted
    uint64_t writableVersion = 0;
    // Set from a failed write until one succeeds: one warning per outage.
    bool failing = false;
    // A steady clock, so setting the system time cannot stretch or skip the wait before a retry.
    std::chrono::steady_clock::time_point lastFailure;
};

UserDefault* UserDefault::getInstance() {
    if (instance && instance->state_->writableVersion != FileUtils::getWritablePathVersion()) {
        // The writable folder was set again: a store in another folder is another store.
        if (storePathNow() != instance->getFilePath()) {
            // Must precede the reset, because destroying the instance writes nothing.
            instance->flush();
            instance.reset();
        } else {
            // Same path under a new version: noting it spares later calls the path comparison.
            instance->state_->writableVersion = FileUtils::getWritablePathVersion();
        }
    }
    if (!instance) {
        instance.reset(new UserDefault());
    }
    return instance.get();
}

void UserDefault::destroyInstance() {
    instance.reset();
}

UserDefault::UserDefault() : state_(std::make_unique<State>()) {
    std::string path = storePathNow();
    state_->writableVersion = FileUtils::getWritablePathVersion();
    state_->db = std::make_unique<UserDefaultStore>(path);
    // Values can arrive even when the file could only be read; the store is then not open, and
    // sets stay in memory.
    state_->values = state_->db->takeLoaded();
}

// Defined here, where State is complete, as its unique_ptr needs.
UserDefault::~UserDefault() = default;

const Value* UserDefault::find(const std::string& key) const {
    auto it = state_->values.find(key);
    return it == state_->values.end() ? nullptr : &it->second;
}

void UserDefault::put(const std::string& key, Value value) {
    state_->values[key] = std::move(value);
    // Also cancels a pending deletion: delete then set ends as a write.
    state_->pending[key] = false;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    const Value* v = find(key);
    if (v == nullptr) {
        return defaultValue;
    }
    if (const auto* n = std::get_if<int64_t>(v)) {
        return *n != 0;
    }
    if (const auto* d = std::get_if<double>(v)) {
        return *d != 0.0;
    }
    const auto& s = std::get<std::string>(*v);
    if (s == "true" || s == "1") {
        return true;
    }
    if (s == "false" || s == "0") {
        return false;
    }
    logBadValue(key, "bool");
    return defaultValue;
}

// A stored 2.9 is cut to 2, but the text "2.9" gives the default, since parsing stops at the
// point. The rule runs last, on values already within int range.
int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    const Value* v = find(key);
    if (v == nullptr) {
        return defaultValue;
    }
    int64_t n = 0;
    if (const auto* stored = std::get_if<int64_t>(v)) {
        n = *stored;
    } else if (const auto* d = std::get_if<double>(v)) {
        // Tested before the cast, which is undefined for NaN, infinity or a real beyond int64_t.
        if (!std::isfinite(*d) || *d < INT_MIN || *d > INT_MAX) {
            logBadValue(key, "int");
            return defaultValue;
        }
        n = static_cast<int64_t>(*d);
    } else if (!parseInteger(std::get<std::string>(*v), n)) {
        logBadValue(key, "int");
        return defaultValue;
    }
    // Stored integers have 64 bits: 3000000000 is valid in the store but does not fit an int.
    if (n < INT_MIN || n > INT_MAX) {
        logBadValue(key, "int");
        return defaultValue;
    }
    const auto value = static_cast<int>(n);
    return integerRule() ? integerRule()(key, value) : value;
}

void UserDefault::setIntegerRule(IntegerRule rule) {
    integerRule() = std::move(rule);
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    // The default survives the trip through double exactly.
    return static_cast<float>(getDoubleForKey(key, defaultValue));
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    const Value* v = find(key);
    if (v == nullptr) {
        return defaultValue;
    }
    if (const auto* n = std::get_if<int64_t>(v)) {
        // Integers beyond 2^53 may be rounded here.
        return static_cast<double>(*n);
    }
    if (const auto* d = std::get_if<double>(v)) {
        return *d;
    }
    double d = 0;
    if (!parseReal(std::get<std::string>(*v), d)) {
        logBadValue(key, "number");
        return defaultValue;
    }
    return d;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    const Value* v = find(key);
    if (v == nullptr) {
        return defaultValue;
    }
    if (const auto* n = std::get_if<int64_t>(v)) {
        return std::to_string(*n);
    }
    if (const auto* d = std::get_if<double>(v)) {
        char buf[40];
        // 17 significant digits are enough to read the same double back; 0.1 becomes
        // "0.10000000000000001".
        std::snprintf(buf, sizeof buf, "%.17g", *d);
        return buf;
    }
    return std::get<std::string>(*v);
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    // Value has no bool, so true is stored as 1 and also reads back as an integer.
    put(key, int64_t{value ? 1 : 0});
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    put(key, int64_t{value});
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
    put(key, static_cast<double>(value));
}

void UserDefault::setDoubleForKey(const std::string& key, double value) {
    put(key, value);
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    put(key, value);
}

bool UserDefault::hasKey(const std::string& key) {
    return find(key) != nullptr;
}

void UserDefault::deleteValueForKey(const std::string& key) {
    // An unknown key queues nothing. A key set and deleted between two flushes still queues a
    // deletion, which does no harm if the row was never written.
    if (state_->values.erase(key) != 0 || state_->pending.count(key) != 0) {
        state_->pending[key] = true;
    }
}

bool UserDefault::flush() {
    if (state_->pending.empty()) {
        return true;
    }
    // Leaves failing unset, so retryFailedFlush() does not keep trying a store that never opened.
    if (!state_->db->isOpen()) {
        return false;
    }
    std::vector<UserDefaultStore::Change> changes;
    changes.reserve(state_->pending.size());
    for (const auto& [key, deleted] : state_->pending) {
        if (deleted) {
            changes.emplace_back(key, std::nullopt);
        } else {
            changes.emplace_back(key, state_->values.at(key));
        }
    }
    std::string reason;
    if (!state_->db->write(changes, reason)) {
        if (!state_->failing) {
            logWarning("cannot write to the store %s (%s); the changes are kept and written as "
                       "soon as it can be",
                       getFilePath().c_str(), reason.c_str());
        }
        state_->failing = true;
        // Each failure restarts the wait that retryFailedFlush() measures.
        state_->lastFailure = std::chrono::steady_clock::now();
        return false;
    }
    if (state_->failing) {
        state_->failing = false;
        logWarning("the store %s is written again; the changes kept meanwhile are saved",
                   getFilePath().c_str());
    }
    // Cleared before the listener runs, so it sees a pendingCount() of 0, and a flush() from
    // inside it returns at once.
    state_->pending.clear();
    if (flushListener()) {
        flushListener()();
    }
    return true;
}

void UserDefault::retryFailedFlush() {
    if (!instance || !instance->state_->failing) {
        return;
    }
    const std::chrono::duration<double> since =
        std::chrono::steady_clock::now() - instance->state_->lastFailure;
    if (since.count() >= kRetrySeconds) {
        instance->flush();
    }
}

// Tests instance directly, since getInstance() could open a store just to close the run.
bool UserDefault::flushAtExit() {
    if (!instance || instance->state_->pending.empty()) {
        return true;
    }
    UserDefault& store = *instance;
    if (store.state_->db->isOpen()) {
        // 3 * 1000 = 3000 ms in place of the 50 ms allowed within a frame; the short limit is put
        // back afterwards, whatever the result.
        store.state_->db->setBusyTimeout(kExitWaitSeconds * 1000);
        const bool written = store.flush();
        store.state_->db->setBusyTimeout(UserDefaultStore::kWriteBusyTimeoutMs);
        if (written) {
            return true;
        }
    }
    // pending is still intact here, as flush() clears it only on success, so it names exactly the
    // unsaved keys.
    std::string keys;
    for (const auto& [key, deleted] : store.state_->pending) {
        keys += (keys.empty() ? "" : ", ") + key;
    }
    logError("the store %s could not be written; unsaved: %s", store.getFilePath().c_str(),
             keys.c_str());
    return false;
}

void UserDefault::setFlushListener(std::function<void()> listener) {
    flushListener() = std::move(listener);
}

// Counts keys, not calls: one key set three times counts once, and a deletion counts too.
size_t UserDefault::pendingCount() const {
    return state_->pending.size();
}

const std::string& UserDefault::getFilePath() const {
    return state_->db->path();
}

const std::string& UserDefault::getMovedAsidePath() const {
    return state_->db->movedAsidePath();
}

} // namespace engine
