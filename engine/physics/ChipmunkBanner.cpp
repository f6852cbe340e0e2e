#include "engine/physics/ChipmunkBanner.h"

#include <atomic>
#include <chipmunk/chipmunk.h>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace engine {

namespace {

std::mutex& bannerMutex() {
    static std::mutex m;
    return m;
}

// The library prints the banner once per process, so only the first space needs the detour.
std::atomic<bool> bannerShown{false};

cpSpace* newSpaceWithStdoutSilenced() {
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved < 0 || sink < 0) {
        if (saved >= 0) {
            ::close(saved);
        }
        if (sink >= 0) {
            ::close(sink);
        }
        return cpSpaceNew();
    }
    ::dup2(sink, STDOUT_FILENO);
    ::close(sink);
    cpSpace* space = cpSpaceNew();
    // The banner may still sit in stdio's buffer when stdout is a pipe or a file.
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    return space;
}

} // namespace

cpSpace* newQuietChipmunkSpace() {
    if (bannerShown.load(std::memory_order_acquire)) {
        return cpSpaceNew();
    }
    std::lock_guard<std::mutex> lock(bannerMutex());
    if (bannerShown.load(std::memory_order_relaxed)) {
        return cpSpaceNew();
    }
    cpSpace* space = newSpaceWithStdoutSilenced();
    bannerShown.store(true, std::memory_order_release);
    return space;
}

} // namespace engine
