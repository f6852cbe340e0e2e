/*
 * Clears the director, the Utils state and the saved-value store at both ends of a run, so a start
 * does not depend on the previous run having been ended.
 */
#include "app/InProcessRun.h"

#include "app/AppEntry.h"
#include "app/DesktopPlatform.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/media/AudioEngine.h"
#include "engine/media/NullAudioBackend.h"
#include "engine/system/Director.h"
#include "engine/system/Runtime.h"
#include "engine/system/UserDefault.h"
#include "services/Utils.h"
#include "ui/ToastAlert.h"

#include <memory>

void startInProcessRun(const engine::RuntimeOptions& options) {
    engine::Director::getInstance()->reset();
    engine::UserDefault::destroyInstance();
    Utils::purgeUtils();
    engine::AudioEngine::setBackend(std::make_unique<engine::NullAudioBackend>());
    installDesktopPlatform(options);
}

void endInProcessRun() {
    // The hooks may hold references to the caller's local variables, so they are dropped here,
    // before the caller returns.
    engine::Runtime::setHeadlessHooks({}, {});
    appShutdown();
    shutdownDesktopPlatform();
    ToastAlert::finalize();
    Utils::purgeUtils();
    engine::Director::getInstance()->reset();
    engine::AutoreleasePool::current()->clear();
    engine::UserDefault::destroyInstance();
}
