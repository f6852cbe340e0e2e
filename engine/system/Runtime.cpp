#include "engine/system/Runtime.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplay.h"
#include "engine/media/AudioEngine.h"
#include "engine/media/TextureCache.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/WindowRenderer.h"
#include "engine/scene/DrawState.h"
#include "engine/scene/Scene.h"
#include "engine/system/Application.h"
#include "engine/system/DataFolderLock.h"
#include "engine/system/DesktopSettings.h"
#include "engine/system/Device.h"
#include "engine/system/Director.h"
#include "engine/system/FileUtils.h"
#include "engine/system/FrameRateMeter.h"
#include "engine/system/SdlEventPump.h"
#include "engine/system/StopSignals.h"
#include "engine/system/UserDefault.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace engine {

namespace {

Runtime::WindowRendererFactory& windowFactory() {
    static Runtime::WindowRendererFactory factory;
    return factory;
}

Runtime::OffscreenRendererFactory& offscreenFactory() {
    static Runtime::OffscreenRendererFactory factory;
    return factory;
}

Runtime::HeadlessInputHook& headlessInputHook() {
    static Runtime::HeadlessInputHook hook;
    return hook;
}

Runtime::HeadlessFrameHook& headlessFrameHook() {
    static Runtime::HeadlessFrameHook hook;
    return hook;
}

// Takes the scenes down in order when the loop stopped for another reason than end().
void finishDirector() {
    Director* director = Director::getInstance();
    if (!director->isEnded()) {
        director->end();
        director->mainLoop(0.0f);
    }
    director->setRenderer(nullptr);
    director->setInputHandler(nullptr);
    TextureCache::getInstance()->setDecodeAhead(false);
}

// The recorded input of --replay, delivered frame by frame; null without one. Lines that
// cannot be read are skipped with a warning each.
// A file named on the command line: relative to the folder the program was started in, as a
// shell user means it (FileUtils would look for a relative name among the packaged assets).
std::string commandLineFile(const std::string& path) {
    if (path.empty() || FileUtils::isAbsolutePath(path)) {
        return path;
    }
    char cwd[4096];
    return getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" + path : path;
}

std::shared_ptr<InputReplay> loadReplay(const RuntimeOptions& options) {
    if (options.replay.empty()) {
        return nullptr;
    }
    std::string text;
    std::string reason;
    InputReplay::readFile(commandLineFile(options.replay), text, reason); // checked at the start
    auto replay = std::make_shared<InputReplay>(InputReplay::parse(text));
    for (const auto& error : replay->errors()) {
        logWarning("replay %s %s", options.replay.c_str(), error.c_str());
    }
    if (replay->badLines() > replay->errors().size()) {
        logWarning("replay %s: %zu bad lines skipped in all", options.replay.c_str(),
                   replay->badLines());
    }
    return replay;
}

// The seed a deterministic run uses: the one asked for, else the fixed default.
uint64_t runSeed(const RuntimeOptions& options) {
    return options.seed.value_or(Runtime::kHeadlessDefaultSeed);
}

// The --record file, with the level and seed of the run in its header; null without one.
std::shared_ptr<InputRecorder> openRecorder(const RuntimeOptions& options) {
    if (options.record.empty()) {
        return nullptr;
    }
    return InputRecorder::create(options.record, options.level, runSeed(options));
}

std::unique_ptr<Renderer> makeOffscreenRenderer(int width, int height) {
    if (offscreenFactory()) {
        return offscreenFactory()(width, height);
    }
    return OffscreenRenderer::create(width, height);
}

// The picture's writer does not always hear of a write that failed (a full disk, a device
// such as /dev/full): the file must be a whole PNG, from its signature to its end chunk.
bool isWholePng(const std::string& path) {
    static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static constexpr unsigned char kEnd[] = {'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size < static_cast<off_t>(sizeof kSignature + sizeof kEnd)) {
        return false;
    }
    const std::vector<uint8_t> data = FileUtils::getInstance()->getDataFromFile(path);
    return data.size() == static_cast<size_t>(st.st_size) &&
           std::equal(std::begin(kSignature), std::end(kSignature), data.begin()) &&
           std::equal(std::begin(kEnd), std::end(kEnd), data.end() - sizeof kEnd);
}

bool saveScreenshot(Renderer& renderer, const std::string& path) {
    if (!renderer.saveScreenshot(path)) {
        return false; // said by the renderer
    }
    if (!isWholePng(path)) {
        logError("cannot write the screenshot %s: the file is not a whole picture", path.c_str());
        return false;
    }
    return true;
}

// A recording that lost lines cannot replay the run: the run failed to do what it was asked.
bool recordingWritten(const InputRecorder* recorder, const RuntimeOptions& options) {
    if (!recorder || recorder->failure().empty()) {
        return true;
    }
    logError("cannot write the recording %s (%s); it is not whole", options.record.c_str(),
             recorder->failure().c_str());
    return false;
}

int runHeadless(Application& app, const RuntimeOptions& options) {
    Director* director = Director::getInstance();
    director->setFrameSize(Runtime::kDefaultWindowWidth, Runtime::kDefaultWindowHeight);
    // Nothing is drawn without a screenshot, so no picture needs its pixels.
    TextureCache::getInstance()->setDecodeAhead(!options.screenshot.empty());
    // Only the picture of the last frame is wanted: with a known frame count the renderer
    // joins for that frame alone.
    std::unique_ptr<Renderer> renderer;
    if (!options.screenshot.empty()) {
        renderer =
            makeOffscreenRenderer(Runtime::kDefaultWindowWidth, Runtime::kDefaultWindowHeight);
        if (!renderer) {
            logError("cannot write the screenshot %s: no offscreen renderer",
                     options.screenshot.c_str());
            return 1;
        } else if (!options.frames) {
            director->setRenderer(renderer.get());
        }
    }
    uint64_t frames = 0;
    std::shared_ptr<InputRecorder> recorder = openRecorder(options);
    if (!options.record.empty() && !recorder) {
        return 1;
    }
    auto replay = loadReplay(options);
    if (replay || headlessInputHook()) {
        director->setInputHandler([replay, recorder, &frames] {
            if (recorder) {
                recorder->setFrame(frames);
            }
            if (replay) {
                replay->deliver(frames, recorder.get());
            }
            if (const auto& hook = headlessInputHook()) {
                hook(frames);
            }
        });
    }
    if (!app.applicationDidFinishLaunching()) {
        finishDirector();
        return 1;
    }
    while (!director->isEnded() && (!options.frames || frames < *options.frames) &&
           StopSignals::received() == 0) {
        if (renderer && options.frames && frames + 1 == *options.frames) {
            director->setRenderer(renderer.get());
        }
        Clock::advance(Runtime::kHeadlessFrameSeconds);
        director->mainLoop(static_cast<float>(Runtime::kHeadlessFrameSeconds));
        UserDefault::retryFailedFlush();
        ++frames;
        if (const auto& hook = headlessFrameHook(); hook && !hook(frames)) {
            break;
        }
    }
    int status = director->getExitStatus();
    if (StopSignals::received() != 0) {
        status = StopSignals::exitStatus();
    } else if (renderer && !saveScreenshot(*renderer, options.screenshot)) {
        status = 1;
    }
    if (!recordingWritten(recorder.get(), options)) {
        status = status == 0 ? 1 : status;
    }
    finishDirector();
    return status;
}

// The window's last picture for --screenshot, drawn again offscreen at the window's size: a
// window's own back buffer cannot be read once it was shown.
bool saveWindowScreenshot(const RuntimeOptions& options, const Renderer* window) {
    Director* director = Director::getInstance();
    Scene* scene = director->getRunningScene();
    if (!scene) {
        logError("cannot write the screenshot %s: no scene was running",
                 options.screenshot.c_str());
        return false;
    }
    const Size out = window ? window->getOutputSize() : director->getFrameSize();
    std::unique_ptr<Renderer> renderer =
        makeOffscreenRenderer(static_cast<int>(out.width), static_cast<int>(out.height));
    if (!renderer) {
        logError("cannot write the screenshot %s: no offscreen renderer",
                 options.screenshot.c_str());
        return false;
    }
    renderer->setView(Rect(director->getVisibleOrigin(), director->getVisibleSize()));
    renderer->beginFrame();
    scene->visit(*renderer, AffineTransform::IDENTITY, DrawState{});
    renderer->endFrame();
    return saveScreenshot(*renderer, options.screenshot);
}

// A GL window from the start when the GL renderer is going to draw: SDL would otherwise make
// the window again for it, unmapping and mapping it once more. Without GL, a plain one.
SDL_Window* openWindow(bool fullscreen, RendererChoice renderer) {
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool software =
        renderer == RendererChoice::Software || (driver && SDL_strcasecmp(driver, "software") == 0);
    const Uint32 mode = fullscreen ? Uint32{SDL_WINDOW_FULLSCREEN_DESKTOP} : 0u;
    SDL_Window* window = nullptr;
    for (Uint32 flags : {software ? 0u : Uint32{SDL_WINDOW_OPENGL}, 0u}) {
        window = SDL_CreateWindow("Tolvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  Runtime::kDefaultWindowWidth, Runtime::kDefaultWindowHeight,
                                  SDL_WINDOW_RESIZABLE | mode | flags);
        if (window) {
            break;
        }
    }
    return window;
}

// The desktop's fullscreen switch: the whole screen at its own resolution (the design height
// stays 640 points; the width follows the screen), and the choice kept for the next start.
void toggleFullscreen(SDL_Window* window) {
    const bool fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
    if (SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log("window: cannot switch fullscreen %s (%s)", fullscreen ? "on" : "off", SDL_GetError());
        return;
    }
    log("window: fullscreen %s", fullscreen ? "on" : "off");
    DesktopSettings settings = DesktopSettings::load();
    settings.fullscreen = fullscreen;
    settings.save();
}

double secondsSince(Uint64 start) {
    return static_cast<double>(SDL_GetPerformanceCounter() - start) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// Sleeps until the next frame is due. A frame that ran late moves the beat instead of making
// the following ones hurry to catch up.
class FramePacer {
public:
    void waitForNextFrame(double interval) {
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        const auto step = static_cast<Uint64>(interval * frequency);
        const Uint64 now = SDL_GetPerformanceCounter();
        _due = _due ? _due + step : now + step;
        if (_due <= now) {
            _due = now;
            return;
        }
        SDL_Delay(static_cast<Uint32>(static_cast<double>(_due - now) * 1000.0 / frequency));
    }

private:
    Uint64 _due = 0;
};

// The --debug line at the end of a window run: what drew, at what size, how fast.
void logFrameRate(const FrameRateMeter& meter, const Renderer* renderer) {
    const auto* window = dynamic_cast<const WindowRenderer*>(renderer);
    const Size out = renderer ? renderer->getOutputSize() : Size();
    log("window: %s (%s, %.0fx%.0f)", meter.summary().c_str(),
        window ? window->getDriverName().c_str() : "no renderer", out.width, out.height);
}

// Paints the running scene as it stands, without a frame: while the application is in the
// background nothing else repaints a window that another one stopped covering.
void redrawStoppedScene(Renderer* renderer) {
    Director* director = Director::getInstance();
    Scene* scene = director->getRunningScene();
    if (!renderer || !scene) {
        return;
    }
    renderer->setView(Rect(director->getVisibleOrigin(), director->getVisibleSize()));
    renderer->beginFrame();
    scene->visit(*renderer, AffineTransform::IDENTITY, DrawState{});
    if (Node* above = director->getNotificationNode()) {
        above->visit(*renderer, AffineTransform::IDENTITY, DrawState{});
    }
    renderer->endFrame();
}

int runWindow(Application& app, const RuntimeOptions& options) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        logWarning("no window (%s); running headless", SDL_GetError());
        SDL_Quit();
        RuntimeOptions headless = options;
        headless.headless = true;
        Runtime::applyOptions(headless);
        return runHeadless(app, headless);
    }
    const DesktopSettings settings = DesktopSettings::load();
    const RendererChoice rendererChoice =
        options.renderer.value_or(settings.renderer.value_or(RendererChoice::Auto));
    SDL_Window* window = openWindow(options.fullscreen || settings.fullscreen, rendererChoice);
    if (!window) {
        logError("cannot open a window (%s)", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    Director* director = Director::getInstance();
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    director->setFrameSize(static_cast<float>(w), static_cast<float>(h));
    std::unique_ptr<Renderer> renderer =
        windowFactory() ? windowFactory()(window)
                        : WindowRenderer::createForWindow(window, rendererChoice);
    director->setRenderer(renderer.get());
    TextureCache::getInstance()->setDecodeAhead(true);
    int status = 0;
    {
        SdlEventPump loop(app);
        loop.setFullscreenToggle([window] { toggleFullscreen(window); });
        uint64_t frames = 0;
        FrameRateMeter meter;
        auto replay = loadReplay(options);
        std::shared_ptr<InputRecorder> recorder = openRecorder(options);
        if (!options.record.empty() && !recorder) {
            status = 1;
        }
        loop.setRecorder(recorder.get());
        director->setInputHandler([&loop, replay, recorder, &frames] {
            if (recorder) {
                recorder->setFrame(frames);
            }
            if (replay) {
                replay->deliver(frames, recorder.get());
            }
            loop.deliverInput();
        });
        if (status != 0 || !app.applicationDidFinishLaunching()) {
            status = 1;
        } else {
            // Frames are due on a fixed beat, so the whole milliseconds SDL_Delay sleeps do not
            // add up to a faster game (61 or 62 fps instead of 60 where vsync does not block).
            FramePacer pacer;
            bool shotTaken = options.screenshot.empty();
            // The last frame shown is the one before the frame that takes the scenes down.
            auto takeShotIfLast = [&](bool last) {
                if (!shotTaken && last) {
                    shotTaken = true;
                    if (!saveWindowScreenshot(options, renderer.get())) {
                        status = 1;
                    }
                }
            };
            while (!director->isEnded() && (!options.frames || frames < *options.frames) &&
                   StopSignals::received() == 0) {
                const Uint64 start = SDL_GetPerformanceCounter();
                loop.pumpEvents();
                takeShotIfLast(director->isEnding());
                const bool drawing = director->isAnimating();
                if (options.deterministic()) {
                    Clock::advance(Runtime::kHeadlessFrameSeconds);
                    director->mainLoop(static_cast<float>(Runtime::kHeadlessFrameSeconds));
                } else {
                    director->mainLoop();
                }
                UserDefault::retryFailedFlush();
                takeShotIfLast(director->isEnding() ||
                               (options.frames && frames + 1 == *options.frames));
                if (loop.takeRedraw() && !director->isAnimating() && !director->isEnded()) {
                    redrawStoppedScene(renderer.get());
                }
                ++frames;
                const double spent = secondsSince(start);
                pacer.waitForNextFrame(director->getAnimationInterval());
                if (drawing) {
                    meter.addFrame(spent, secondsSince(start));
                }
            }
        }
        logFrameRate(meter, renderer.get());
        // A stop signal ends a window run as the desktop's quit does, with status 0.
        if (director->getExitStatus() != 0) {
            status = director->getExitStatus();
        }
        if (!recordingWritten(recorder.get(), options) && status == 0) {
            status = 1;
        }
        finishDirector();
    }
    renderer.reset();
    SDL_DestroyWindow(window);
    AudioEngine::end(); // closes its device before SDL goes
    SDL_Quit();
    return status;
}
} // namespace

void Runtime::setHeadlessHooks(HeadlessInputHook input, HeadlessFrameHook frame) {
    headlessInputHook() = std::move(input);
    headlessFrameHook() = std::move(frame);
}

void Runtime::setWindowRendererFactory(WindowRendererFactory factory) {
    windowFactory() = std::move(factory);
}

void Runtime::setOffscreenRendererFactory(OffscreenRendererFactory factory) {
    offscreenFactory() = std::move(factory);
}

void Runtime::applyOptions(const RuntimeOptions& options) {
    Log::setEnabled(options.debug);
    if (options.headless) {
        // No window and no sound card: SDL's dummy drivers for whoever starts SDL.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    if (options.deterministic()) {
        Clock::setVirtual(kHeadlessClockStart);
        Random::seed(runSeed(options));
    } else if (options.seed) {
        Random::seed(*options.seed);
    }
    if (!options.dataDir.empty()) {
        FileUtils::getInstance()->setWritablePath(options.dataDir);
    }
    Device::setLanguageOverride(options.lang);
    log("files: assets from %s", FileUtils::getInstance()->getAssetRoot().c_str());
}

bool Runtime::lockDataFolder() {
    const std::string folder = FileUtils::getInstance()->getWritablePath();
    std::string reason;
    switch (DataFolderLock::take(folder, reason)) {
    case DataFolderLock::Result::Taken:
        return true;
    case DataFolderLock::Result::InUse:
        logError("the data folder %s is in use by another copy of the game; close it first, or "
                 "give this one another --data-dir",
                 folder.c_str());
        return false;
    case DataFolderLock::Result::Unavailable:
        // The store cannot be written there either; it says so when it opens.
        log("files: no lock on the data folder (%s)", reason.c_str());
        return true;
    }
    return true;
}

int Runtime::run(Application& app, const RuntimeOptions& options) {
    if (!options.errors.empty()) {
        for (const auto& error : options.errors) {
            logError("%s", error.c_str());
        }
        return kUsageExitStatus;
    }
    for (const auto& warning : options.warnings) {
        logWarning("%s", warning.c_str());
    }
    if (std::string text, reason;
        !options.replay.empty() &&
        !InputReplay::readFile(commandLineFile(options.replay), text, reason)) {
        logError("replay file %s %s", options.replay.c_str(), reason.c_str());
        return 1;
    }
    applyOptions(options);
    if (!lockDataFolder()) {
        return 1;
    }
    StopSignals::install();
    app.initGLContextAttrs();
    const int status = options.headless ? runHeadless(app, options) : runWindow(app, options);
    UserDefault::flushAtExit();
    return status;
}

} // namespace engine
