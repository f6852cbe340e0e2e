/*
 * Runs one screen in one language and window size through the normal application loop, and checks
 * its layout once it has settled. The first-scene factory sets the size and language before it
 * opens the screen; the frame hook then applies the screen's later step, checks the layout and
 * stops the run. The extra drawings are made with a time step of zero, so they do not advance the
 * scene.
 */
#include "app/layoutcheck/LayoutRun.h"

#include "app/AppDelegate.h"
#include "app/AppEntry.h"
#include "app/InProcessRun.h"
#include "app/RunFolder.h"
#include "app/layoutcheck/LayoutScreens.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/system/Director.h"
#include "engine/system/Runtime.h"
#include "services/LocalizedString.h"
#include "services/Utils.h"

#include <cmath>
#include <memory>

namespace {

constexpr double kFrameSeconds = engine::Runtime::kHeadlessFrameSeconds;

uint64_t framesFor(float seconds) {
    // Rounds up, so the full time has passed: a wait worth 30.2 frames takes 31.
    return static_cast<uint64_t>(std::ceil(seconds / kFrameSeconds));
}

// One frame drawn now, with no time passing, into a renderer of the window's size.
std::unique_ptr<engine::OffscreenRenderer> drawNow(int width, int height) {
    auto renderer = engine::OffscreenRenderer::create(width, height);
    if (!renderer) {
        return renderer;
    }
    engine::Director* director = engine::Director::getInstance();
    director->setRenderer(renderer.get());
    director->mainLoop(0.0f);
    // The caller owns the renderer and may destroy it at any time, so the director must not keep
    // the pointer.
    director->setRenderer(nullptr);
    return renderer;
}

void checkFrame(const LayoutCase& c, LayoutCaseResult& result) {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    if (!scene) {
        result.problem = "no scene running";
        return;
    }
    // The picture is drawn while the labels are still visible. If it cannot be written, the
    // problem is noted and the check goes on.
    if (!c.picture.empty()) {
        if (auto frame = drawNow(c.width, c.height); !frame || !frame->saveScreenshot(c.picture)) {
            result.problem = "cannot write " + c.picture;
        }
    }
    const std::vector<engine::Node*> hidden = LayoutCheck::hideLabels(scene);
    const auto background = drawNow(c.width, c.height);
    // The labels must be visible again before the check, which would otherwise find no texts.
    LayoutCheck::showAgain(hidden);
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    result.faults = LayoutCheck::check(scene, background.get(), engine::Rect(origin, visible));
}

} // namespace

LayoutCaseResult runLayoutCase(const LayoutCase& c) {
    LayoutCaseResult result;
    RunFolder folder;
    if (folder.path().empty()) {
        result.problem = "no temporary folder for the run";
        return result;
    }
    const LayoutScreen& screen = *c.screen;
    engine::RuntimeOptions options;
    options.headless = options.headlessRequested = true;
    // One frame more than the check needs, so the frame limit does not end the run first.
    options.frames = framesFor(screen.settleSeconds) + 1;
    options.dataDir = folder.path();
    options.lang = c.lang;
    options.ads = "instant";

    ClearLocalizedCache(); // a case in another language before this one
    startInProcessRun(options);
    AppDelegate::setFirstSceneFactory([&c, &screen] {
        engine::Director::getInstance()->setFrameSize(static_cast<float>(c.width),
                                                      static_cast<float>(c.height));
        ForceLanguageCode(c.lang);
        if (screen.prepare) {
            screen.prepare();
        }
        return screen.open();
    });
    const uint64_t afterFrame = framesFor(screen.afterSeconds);
    const uint64_t checkFrameNumber = framesFor(screen.settleSeconds);
    engine::Runtime::setHeadlessHooks({}, [&](uint64_t frames) {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        // Runs before the check in the same call, so a step due on the check frame is still seen
        // by it.
        if (screen.after && frames == afterFrame && scene) {
            screen.after(scene);
        }
        if (frames < checkFrameNumber) {
            return true;
        }
        checkFrame(c, result);
        return false;
    });
    appEntryPoint()->run(options);
    // The factory refers to this call's case and screen, so it is not left behind for a later run.
    AppDelegate::setFirstSceneFactory({});
    endInProcessRun();
    return result;
}
