/*
 * Carries the run's shared state and the services built on it: stars, random numbers, clocks,
 * click filtering, debug output and analytics. The static methods reach per-run fields through
 * sharedUtils(), which creates the object on first use, while saved values go through store().
 * Analytics events leave by the registered bridge and are dropped while there is none.
 */
#include "services/Utils.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/system/UserDefault.h"
#include "services/AnalyticsBridge.h"
#include "services/Calendar.h"
#include "services/SavedKeys.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <memory>
#include <utility>

namespace {

// Owned here. purgeUtils invalidates pointers obtained earlier, and the next sharedUtils() starts
// again with default fields, currentLevel and lastClickTime included.
std::unique_ptr<Utils> gShared;
// Not owned, and kept outside Utils, so purgeUtils leaves the registration in place.
AnalyticsBridge* gAnalytics = nullptr;

engine::UserDefault* store() {
    return engine::UserDefault::getInstance();
}

} // namespace

Utils* Utils::sharedUtils() {
    if (!gShared) {
        // The constructor is private, which rules out std::make_unique.
        gShared.reset(new Utils());
    }
    return gShared.get();
}

void Utils::purgeUtils() {
    gShared.reset();
}

std::string Utils::starsKeyForLevel(int level) {
    // Even the longest int fits: 12 characters before it, 11 for -2147483648, 6 after and the
    // terminator make 30.
    char key[48];
    std::snprintf(key, sizeof key, SavedKeys::SAVED_LEVEL_STARS_FORMAT, level);
    return key;
}

int Utils::getStarsForLevel(int level) {
    return store()->getIntegerForKey(starsKeyForLevel(level), 0);
}

int Utils::setStarsForLevel(int level, int stars) {
    const std::string key = starsKeyForLevel(level);
    const int stored = store()->getIntegerForKey(key, 0);
    // With 3 stored, a replay worth 1 returns 3. The write and flush happen even when the count
    // has not changed.
    const int kept = stored >= stars ? stored : stars;
    store()->setIntegerForKey(key, kept);
    store()->flush();
    return kept;
}

int Utils::randVal(int min, int max) {
    if (min > max) {
        std::swap(min, max);
    }
    // Unsigned arithmetic: the span of the whole int range wraps to 0, which means "any value".
    const uint32_t span = static_cast<uint32_t>(max) - static_cast<uint32_t>(min) + 1u;
    const uint32_t r = engine::Random::next();
    // The zero test also avoids a division by zero. For -2 to 3 the span is 6; r = 10 gives offset
    // 4, and adding it to the unsigned form of -2 wraps round to 2.
    const uint32_t offset = span == 0 ? r : r % span;
    return static_cast<int>(static_cast<uint32_t>(min) + offset);
}

double Utils::hiresTime() {
    return engine::Clock::hiresTime();
}

uint64_t Utils::lowresTime() {
    std::tm start{};
    // std::tm counts years from 1900 and months from 0, so 100, 0, 1 is 1 January 2000.
    start.tm_year = 100;
    start.tm_mon = 0;
    start.tm_mday = 1;
    start.tm_isdst = 0;
    const time_t epoch2000 = engine::Clock::makeTime(start);
    const double seconds = std::difftime(engine::Clock::lowresTime(), epoch2000);
    // A clock set before 2000 would not fit the unsigned result.
    return seconds > 0 ? static_cast<uint64_t>(seconds) : 0;
}

int Utils::getDaysFrom1900() {
    const std::tm today = engine::Clock::localTime(engine::Clock::lowresTime());
    return Calendar::daysFrom1900(today.tm_year + 1900, today.tm_mon + 1, today.tm_mday);
}

bool Utils::clickDelayer() {
    Utils* self = sharedUtils();
    const double now = hiresTime();
    // A refused click does not move lastClickTime: after one accepted at 10.00, 10.05 is refused
    // but 10.12 passes. The time is shared, so quick clicks on two different buttons also count
    // against each other.
    if (now > self->lastClickTime + UtilsConfig::kClickDelaySeconds) {
        self->lastClickTime = now;
        return true;
    }
    DebugFile("click delayer false cur %f old %f diff %f", now, self->lastClickTime,
              now - self->lastClickTime);
    return false;
}

void Utils::DebugFile(const char* format, ...) {
    if (!engine::Log::wantsDebug()) {
        return;
    }
    char buffer[UtilsConfig::kDebugBufferSize];
    va_list args;
    va_start(args, format);
    // Longer messages are cut to fit the buffer, terminator included.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // The finished text goes in as an argument, so a percent sign inside it is not read as a
    // conversion.
    engine::log("%f> %s", hiresTime(), buffer);
}

void Utils::setAnalyticsBridge(AnalyticsBridge* bridge) {
    gAnalytics = bridge;
}

AnalyticsBridge* Utils::getAnalyticsBridge() {
    return gAnalytics;
}

void Utils::sendFlurry(const std::string& event, const std::map<std::string, std::string>& params) {
    // The event is not queued; one sent before the bridge registers is lost.
    if (gAnalytics == nullptr) {
        DebugFile("aaa analytics %s dropped: no Java bridge", event.c_str());
        return;
    }
    gAnalytics->sendFlurry(event, params);
}

std::map<std::string, std::string> Utils::levelParams() {
    const int maxLevel =
        engine::UserDefault::getInstance()->getIntegerForKey(SavedKeys::SAVED_MAX_LEVEL, 0);
    return {{"curlev", std::to_string(sharedUtils()->currentLevel)},
            {"maxlev", std::to_string(maxLevel)}};
}

void Utils::closeFlurry() {
    if (gAnalytics != nullptr) {
        gAnalytics->closeFlurry();
    }
}
