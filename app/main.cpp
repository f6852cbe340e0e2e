// The desktop program: the game's application object, with the desktop stand-in for the Java
// activity. It starts at the logo, or straight in a level (--level N), or the engine demo (--demo).
#include "app/AppDelegate.h"
#include "app/AppEntry.h"
#include "app/DemoScene.h"
#include "app/DesktopPlatform.h"
#include "app/PopupPreview.h"
#include "engine/core/Log.h"
#include "engine/system/Director.h"
#include "engine/system/FileUtils.h"
#include "engine/system/Runtime.h"
#include "engine/system/RuntimeOptions.h"
#include "game/DirectLevel.h"
#include "game/LevelWatcher.h"
#include "screens/SceneFlow.h"
#include "services/LocalizedString.h"
#include "services/PromoServer.h"
#include "services/SavedRange.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// A headless run without --frames lasts this long (three seconds at 60 fps), past the last
// input of its replay when it has one.
constexpr uint64_t kHeadlessFrames = 180;

bool hasExtra(const engine::RuntimeOptions& options, const std::string& flag) {
    return std::find(options.extra.begin(), options.extra.end(), flag) != options.extra.end();
}

// "--promo-host HOST": the cross-promotion server for this run (the options hold it so
// however it was given).
void takePromoHost(const engine::RuntimeOptions& options) {
    const std::string flag = "--promo-host";
    const auto& extra = options.extra;
    for (size_t i = 0; i + 1 < extra.size(); ++i) {
        if (extra[i] == flag) {
            PromoServer::setHost(extra[i + 1]);
        }
    }
}

// The scenes are gone once the run ends, so the summary is taken every frame: the level being
// played, else the screen shown.
std::string& lastSummary() {
    static std::string line;
    return line;
}

// Taken once each frame is drawn and counted, so it tells the frames that ran and what the
// last picture shows.
void followRunForSummary() {
    engine::Director::getInstance()->setFrameEndHandler([] {
        if (std::string line = runningLevelSummary(); !line.empty()) {
            lastSummary() = std::move(line);
            return;
        }
        // Every frame counts, whatever shows: a stale line named the screen before the last
        // one (the main menu for the options page) with the frame it was left.
        const std::string frames =
            std::to_string(engine::Director::getInstance()->getTotalFrames()) + " frames";
        const std::string screen = SceneFlow::runningScreenName();
        lastSummary() =
            "tolvane: " + (screen.empty() ? std::string("a scene") : screen) + " after " + frames;
    });
}

// --watch: the level's source is rebuilt and the level restarted whenever it changes.
void watchLevel(int level, std::unique_ptr<LevelWatcher>& watcher) {
    const auto source = LevelWatcher::findSource(level, TOLVANE_SOURCE_DIR);
    if (source.empty()) {
        std::fprintf(stderr, "tolvane: --watch: no levels/level%02d.tmx here or in %s\n", level,
                     TOLVANE_SOURCE_DIR);
        return;
    }
    AppDelegate::setFirstSceneFactory([level, source, &watcher] {
        watcher = std::make_unique<LevelWatcher>(
            level, source, engine::FileUtils::getInstance()->getWritablePath(), [level] {
                engine::Director::getInstance()->replaceScene(createDirectLevelScene(level));
            });
        watcher->rebuild(); // what is played is the source as it stands
        watcher->start();
        return createDirectLevelScene(level);
    });
}

// "--popup NAME" (given either way); empty when not given.
std::string takePopup(const engine::RuntimeOptions& options) {
    const std::string flag = "--popup";
    const auto& extra = options.extra;
    for (size_t i = 0; i + 1 < extra.size(); ++i) {
        if (extra[i] == flag) {
            return extra[i + 1];
        }
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    auto options = engine::RuntimeOptions::parse(argc, argv);
    if (options.help) {
        std::fputs(engine::RuntimeOptions::helpText("tolvane").c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("tolvane %s\n", TOLVANE_VERSION);
        return 0;
    }
    if (!options.errors.empty()) {
        for (const auto& error : options.errors) {
            engine::logError("%s", error.c_str());
        }
        return engine::Runtime::kUsageExitStatus;
    }
    if (!options.adoptReplayHeader()) {
        engine::logError("%s", options.errors.back().c_str());
        return 1;
    }
    if (options.headless && !options.frames) {
        options.frames = options.replayEnd + kHeadlessFrames;
    }
    const bool demo = hasExtra(options, "--demo");
    const std::string popup = takePopup(options);
    if (!popup.empty() && (!options.level || !isPopupPreviewName(popup))) {
        engine::logError("--popup %s: wants --level N and one of pause, revive, skip, burst",
                         popup.c_str());
        return engine::Runtime::kUsageExitStatus;
    }
    takePromoHost(options);
    // Logging and the data folder first, so the platform's and the language's messages show
    // and the language is stored where the game keeps its progress.
    engine::Runtime::applyOptions(options);
    if (!engine::Runtime::lockDataFolder()) {
        return 1;
    }
    SavedRange::install(); // the language below is read from the store
    // A watched level may exist only as a source so far; the watcher builds it.
    if (options.level && !hasExtra(options, "--watch") && !directLevelExists(*options.level)) {
        engine::logError("level %d cannot be played: there is no level%02d.tmx among the levels",
                         *options.level, *options.level);
        return 1;
    }
    installDesktopPlatform(options);
    if (!options.lang.empty()) {
        ForceLanguageCode(options.lang);
    }
    if (demo) {
        AppDelegate::setFirstSceneFactory([] { return DemoScene::create(); });
    } else if (options.level) {
        const int level = *options.level;
        AppDelegate::setFirstSceneFactory([level, popup] {
            engine::Scene* scene = createDirectLevelScene(level);
            return popup.empty() ? scene : withPopupPreview(scene, popup);
        });
    }
    std::unique_ptr<LevelWatcher> watcher;
    if (hasExtra(options, "--watch")) {
        if (options.level) {
            watchLevel(*options.level, watcher);
        } else {
            std::fprintf(stderr, "tolvane: --watch wants --level N\n");
        }
    }
    if (options.headless && !demo) {
        followRunForSummary();
    }
    const int status = appEntryPoint()->run(options);
    watcher.reset();
    if (options.headless && status == 0) {
        const std::string summary = demo ? DemoScene::summary() : lastSummary();
        std::printf("%s\n",
                    summary.empty() ? "tolvane: no level or screen was running" : summary.c_str());
    }
    // Before the sanitizers' reports at exit, so the summary is never lost behind them.
    std::fflush(stdout);
    appShutdown();
    shutdownDesktopPlatform();
    return status;
}
