#include "app/AppEntry.h"

#include "app/AppDelegate.h"
#include "engine/core/Log.h"
#include "services/SavedRange.h"

#include <memory>

namespace {
std::unique_ptr<AppDelegate> gApp;
}

AppDelegate* appEntryPoint() {
    engine::log("main: appEntryPoint");
    SavedRange::install();
    // The old object goes first, so that the engine's "one application" is the new one.
    gApp.reset();
    gApp = std::make_unique<AppDelegate>();
    return gApp.get();
}

void appShutdown() {
    gApp.reset();
}
