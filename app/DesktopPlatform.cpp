#include "app/DesktopPlatform.h"

#include "engine/core/Log.h"
#include "engine/system/RuntimeOptions.h"
#include "platform/desktop/DesktopActivity.h"

#include <memory>

DesktopActivity* installDesktopPlatform(const engine::RuntimeOptions& options) {
    static std::unique_ptr<DesktopActivity> activity;
    if (!activity) {
        activity = std::make_unique<DesktopActivity>();
    }
    if (!options.ads.empty()) {
        SimulatedAdNetwork::Mode mode;
        if (SimulatedAdNetwork::parseMode(options.ads, mode)) {
            activity->ads().setMode(mode);
        } else {
            engine::log("--ads=%s: expected none, instant or slow; keeping instant",
                        options.ads.c_str());
        }
    }
    activity->install();
    return activity.get();
}
