#include "app/DesktopPlatform.h"

#include "engine/core/Log.h"
#include "engine/system/RuntimeOptions.h"
#include "platform/desktop/DesktopActivity.h"

#include <memory>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {
std::unique_ptr<DesktopActivity> gActivity;
}

DesktopActivity* installDesktopPlatform(const engine::RuntimeOptions& options) {
#if defined(__GLIBC__)
    // The workers that decode pictures are short-lived threads, and glibc would give each its
    // own arena: the pixels they decode are freed into it later by the main thread and kept
    // there, out of reach of the main thread's next allocations (a few trips from the map to
    // a level left some 16 MB held that way). The game's few threads share one.
    mallopt(M_ARENA_MAX, 1);
#endif
    if (!gActivity) {
        gActivity = std::make_unique<DesktopActivity>();
    }
    if (!options.ads.empty()) {
        SimulatedAdNetwork::Mode mode;
        if (SimulatedAdNetwork::parseMode(options.ads, mode)) {
            gActivity->ads().setMode(mode);
        } else {
            engine::logWarning("--ads=%s: expected none, instant or slow; keeping the current "
                               "mode",
                               options.ads.c_str());
        }
    }
    gActivity->install();
    return gActivity.get();
}

void shutdownDesktopPlatform() {
    gActivity.reset();
}
