/*
 * Supplies the current time from the system clock or from a settable virtual one, chosen by an
 * atomic flag. lowresTime truncates hiresTime, so both switch together.
 */
#include "engine/core/Clock.h"

#include <atomic>
#include <chrono>

namespace engine {

namespace {

// Read from any thread (HTTP worker, log lines), written by the main thread.
std::atomic<bool> virtualOn{false};
std::atomic<double> virtualNow{0.0};

} // namespace

double Clock::hiresTime() {
    if (virtualOn.load(std::memory_order_acquire)) {
        return virtualNow.load(std::memory_order_acquire);
    }
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

time_t Clock::lowresTime() {
    return static_cast<time_t>(hiresTime());
}

std::tm Clock::localTime(time_t t) {
    std::tm out{};
    if (localtime_r(&t, &out) == nullptr) {
        out = std::tm{};
    }
    return out;
}

// Taken by value because mktime normalises the struct it is given; the caller's copy stays as it
// was.
time_t Clock::makeTime(std::tm tm) {
    return mktime(&tm);
}

void Clock::setVirtual(double startSeconds) {
    // The time is stored before the flag is raised, so a thread that sees the flag on cannot read
    // a time from before this call.
    virtualNow.store(startSeconds, std::memory_order_release);
    virtualOn.store(true, std::memory_order_release);
}

void Clock::advance(double seconds) {
    if (!virtualOn.load(std::memory_order_acquire)) {
        return;
    }
    virtualNow.fetch_add(seconds, std::memory_order_acq_rel);
}

void Clock::useWallClock() {
    virtualOn.store(false, std::memory_order_release);
}

bool Clock::isVirtual() {
    return virtualOn.load(std::memory_order_acquire);
}

} // namespace engine
