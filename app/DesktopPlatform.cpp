#include "app/DesktopPlatform.h"

#include "engine/core/Log.h"
#include "engine/system/RuntimeOptions.h"
#include "platform/desktop/DesktopActivity.h"

#include <memory>

namespace {
std::unique_ptr<DesktopActivity> gActivity;
}

DesktopActivity* installDesktopPlatform(const engine::RuntimeOptions& options) {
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
