#include "engine/system/Runtime.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/InputReplay.h"
#include "engine/media/AudioEngine.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/WindowRenderer.h"
#include "engine/system/Application.h"
#include "engine/system/Device.h"
#include "engine/system/Director.h"
#include "engine/system/FileUtils.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace engine {

namespace {
using KeyCode = EventKeyboard::KeyCode;

Runtime::WindowRendererFactory& windowFactory() {
    static Runtime::WindowRendererFactory factory;
    return factory;
}

Runtime::OffscreenRendererFactory& offscreenFactory() {
    static Runtime::OffscreenRendererFactory factory;
    return factory;
}

// Stick travel (of 32767) past which it counts as a held direction.
constexpr int kStickThreshold = 16000;

KeyCode keyFromSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_A) + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::KEY_0) + (key - SDLK_0));
    }
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK:
        return KeyCode::KEY_BACK;
    case SDLK_LEFT:
        return KeyCode::KEY_LEFT_ARROW;
    case SDLK_RIGHT:
        return KeyCode::KEY_RIGHT_ARROW;
    case SDLK_UP:
        return KeyCode::KEY_UP_ARROW;
    case SDLK_DOWN:
        return KeyCode::KEY_DOWN_ARROW;
    case SDLK_SPACE:
        return KeyCode::KEY_SPACE;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::KEY_ENTER;
    case SDLK_TAB:
        return KeyCode::KEY_TAB;
    case SDLK_PAUSE:
        return KeyCode::KEY_PAUSE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return KeyCode::KEY_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return KeyCode::KEY_CTRL;
    case SDLK_LALT:
    case SDLK_RALT:
        return KeyCode::KEY_ALT;
    case SDLK_HOME:
        return KeyCode::KEY_HOME;
    case SDLK_END:
        return KeyCode::KEY_END;
    case SDLK_DELETE:
        return KeyCode::KEY_DELETE;
    default:
        return KeyCode::KEY_NONE;
    }
}

KeyCode keyFromGamepad(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_BACK:
        return KeyCode::KEY_BACK;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return KeyCode::KEY_LEFT_ARROW;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return KeyCode::KEY_RIGHT_ARROW;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return KeyCode::KEY_UP_ARROW;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return KeyCode::KEY_DOWN_ARROW;
    case SDL_CONTROLLER_BUTTON_A:
        return KeyCode::KEY_SPACE;
    case SDL_CONTROLLER_BUTTON_B:
        return KeyCode::KEY_GAMEPAD_B;
    case SDL_CONTROLLER_BUTTON_X:
        return KeyCode::KEY_GAMEPAD_X;
    case SDL_CONTROLLER_BUTTON_Y:
        return KeyCode::KEY_GAMEPAD_Y;
    case SDL_CONTROLLER_BUTTON_START:
        return KeyCode::KEY_GAMEPAD_START;
    default:
        return KeyCode::KEY_NONE;
    }
}

// The window front end: SDL events are read every pass (so a stopped animation still hears
// the window come back) and input is delivered in the frame's input slot.
class WindowLoop {
public:
    WindowLoop(Application& app, SDL_Window* window) : _app(app), _window(window) {}
    ~WindowLoop() {
        for (SDL_GameController* pad : _pads) {
            SDL_GameControllerClose(pad);
        }
    }

    void pumpEvents() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            handle(e);
        }
    }

    void deliverInput() {
        auto pending = std::move(_input);
        _input.clear();
        for (auto& deliver : pending) {
            deliver();
        }
    }

private:
    void queue(std::function<void()> deliver) { _input.push_back(std::move(deliver)); }

    void queueTouch(EventTouch::EventCode code, int x, int y) {
        const Vec2 at = Director::getInstance()->convertToGL(
            Vec2(static_cast<float>(x), static_cast<float>(y)));
        queue([code, at] {
            Director::getInstance()->getEventDispatcher()->dispatchTouch(code, 0, at);
        });
    }

    void queueKey(KeyCode code, bool pressed) {
        if (code == KeyCode::KEY_NONE) {
            return;
        }
        queue([code, pressed] {
            Director::getInstance()->getEventDispatcher()->dispatchKey(code, pressed);
        });
    }

    void stick(KeyCode negative, KeyCode positive, int value, int& state) {
        const int next = value < -kStickThreshold ? -1 : (value > kStickThreshold ? 1 : 0);
        if (next == state) {
            return;
        }
        if (state != 0) {
            queueKey(state < 0 ? negative : positive, false);
        }
        if (next != 0) {
            queueKey(next < 0 ? negative : positive, true);
        }
        state = next;
    }

    void handle(const SDL_Event& e) {
        Director* director = Director::getInstance();
        switch (e.type) {
        case SDL_QUIT:
            director->end();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED: {
                int w = 0;
                int h = 0;
                SDL_GetWindowSize(_window, &w, &h);
                director->setFrameSize(static_cast<float>(w), static_cast<float>(h));
                break;
            }
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_FOCUS_LOST:
                queue([] { Director::getInstance()->getEventDispatcher()->cancelAllTouches(); });
                _mouseDown = false;
                _app.enterBackground();
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                _app.enterForeground();
                break;
            default:
                break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                _mouseDown = true;
                queueTouch(EventTouch::EventCode::BEGAN, e.button.x, e.button.y);
            }
            break;
        case SDL_MOUSEMOTION:
            if (_mouseDown) {
                queueTouch(EventTouch::EventCode::MOVED, e.motion.x, e.motion.y);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && _mouseDown) {
                _mouseDown = false;
                queueTouch(EventTouch::EventCode::ENDED, e.button.x, e.button.y);
            }
            break;
        case SDL_KEYDOWN:
            if (!e.key.repeat) {
                queueKey(keyFromSdl(e.key.keysym.sym), true);
            }
            break;
        case SDL_KEYUP:
            queueKey(keyFromSdl(e.key.keysym.sym), false);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                _pads.push_back(pad);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            queueKey(keyFromGamepad(e.cbutton.button), true);
            break;
        case SDL_CONTROLLERBUTTONUP:
            queueKey(keyFromGamepad(e.cbutton.button), false);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                stick(KeyCode::KEY_LEFT_ARROW, KeyCode::KEY_RIGHT_ARROW, e.caxis.value, _stickX);
            } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                stick(KeyCode::KEY_UP_ARROW, KeyCode::KEY_DOWN_ARROW, e.caxis.value, _stickY);
            }
            break;
        default:
            break;
        }
    }

    Application& _app;
    SDL_Window* _window;
    std::vector<std::function<void()>> _input;
    std::vector<SDL_GameController*> _pads;
    bool _mouseDown = false;
    int _stickX = 0;
    int _stickY = 0;
};

// Takes the scenes down in order when the loop stopped for another reason than end().
void finishDirector() {
    Director* director = Director::getInstance();
    if (!director->isEnded()) {
        director->end();
        director->mainLoop(0.0f);
    }
    director->setRenderer(nullptr);
    director->setInputHandler(nullptr);
}

// The recorded input of --replay, delivered frame by frame; null without one. A file that
// cannot be read is reported and the run goes on without it.
std::shared_ptr<InputReplay> loadReplay(const RuntimeOptions& options) {
    if (options.replay.empty()) {
        return nullptr;
    }
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(options.replay)) {
        std::fprintf(stderr, "tolvane: replay file %s not found\n", options.replay.c_str());
        return nullptr;
    }
    auto replay =
        std::make_shared<InputReplay>(InputReplay::parse(files->getStringFromFile(options.replay)));
    for (const auto& error : replay->errors()) {
        std::fprintf(stderr, "tolvane: replay %s %s\n", options.replay.c_str(), error.c_str());
    }
    if (replay->badLines() > replay->errors().size()) {
        std::fprintf(stderr, "tolvane: replay %s: %zu bad lines skipped in all\n",
                     options.replay.c_str(), replay->badLines());
    }
    return replay;
}

std::unique_ptr<Renderer> makeOffscreenRenderer(int width, int height) {
    if (offscreenFactory()) {
        return offscreenFactory()(width, height);
    }
    return OffscreenRenderer::create(width, height);
}

int runHeadless(Application& app, const RuntimeOptions& options) {
    Director* director = Director::getInstance();
    director->setFrameSize(Runtime::kDefaultWindowWidth, Runtime::kDefaultWindowHeight);
    // Only the picture of the last frame is wanted: with a known frame count the renderer
    // joins for that frame alone.
    std::unique_ptr<Renderer> renderer;
    if (!options.screenshot.empty()) {
        renderer =
            makeOffscreenRenderer(Runtime::kDefaultWindowWidth, Runtime::kDefaultWindowHeight);
        if (!renderer) {
            std::fprintf(stderr, "tolvane: no offscreen renderer, --screenshot ignored\n");
        } else if (!options.frames) {
            director->setRenderer(renderer.get());
        }
    }
    uint64_t frames = 0;
    if (auto replay = loadReplay(options)) {
        director->setInputHandler([replay, &frames] { replay->deliver(frames); });
    }
    if (!app.applicationDidFinishLaunching()) {
        finishDirector();
        return 1;
    }
    while (!director->isEnded() && (!options.frames || frames < *options.frames)) {
        if (renderer && options.frames && frames + 1 == *options.frames) {
            director->setRenderer(renderer.get());
        }
        Clock::advance(Runtime::kHeadlessFrameSeconds);
        director->mainLoop(static_cast<float>(Runtime::kHeadlessFrameSeconds));
        ++frames;
    }
    int status = 0;
    if (renderer && !renderer->saveScreenshot(options.screenshot)) {
        status = 1;
    }
    finishDirector();
    return status;
}

int runWindow(Application& app, const RuntimeOptions& options) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "tolvane: no window (%s), running headless\n", SDL_GetError());
        SDL_Quit();
        RuntimeOptions headless = options;
        headless.headless = true;
        Runtime::applyOptions(headless);
        return runHeadless(app, headless);
    }
    SDL_Window* window = SDL_CreateWindow("Tolvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          Runtime::kDefaultWindowWidth,
                                          Runtime::kDefaultWindowHeight, SDL_WINDOW_RESIZABLE);
    if (!window) {
        std::fprintf(stderr, "tolvane: cannot open a window (%s)\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    Director* director = Director::getInstance();
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    director->setFrameSize(static_cast<float>(w), static_cast<float>(h));
    std::unique_ptr<Renderer> renderer =
        windowFactory() ? windowFactory()(window) : WindowRenderer::createForWindow(window);
    director->setRenderer(renderer.get());
    int status = 0;
    {
        WindowLoop loop(app, window);
        uint64_t frames = 0;
        auto replay = loadReplay(options);
        director->setInputHandler([&loop, replay, &frames] {
            if (replay) {
                replay->deliver(frames);
            }
            loop.deliverInput();
        });
        if (!app.applicationDidFinishLaunching()) {
            status = 1;
        } else {
            while (!director->isEnded() && (!options.frames || frames < *options.frames)) {
                const Uint64 start = SDL_GetPerformanceCounter();
                loop.pumpEvents();
                director->mainLoop();
                ++frames;
                const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                                     static_cast<double>(SDL_GetPerformanceFrequency());
                const double wait = director->getAnimationInterval() - spent;
                if (wait > 0.0) {
                    SDL_Delay(static_cast<Uint32>(wait * 1000.0));
                }
            }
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

void Runtime::setWindowRendererFactory(WindowRendererFactory factory) {
    windowFactory() = std::move(factory);
}

void Runtime::setOffscreenRendererFactory(OffscreenRendererFactory factory) {
    offscreenFactory() = std::move(factory);
}

void Runtime::applyOptions(const RuntimeOptions& options) {
    Log::setEnabled(options.debug);
    for (const auto& error : options.errors) {
        std::fprintf(stderr, "tolvane: %s\n", error.c_str());
    }
    if (options.headless) {
        // No window and no sound card: SDL's dummy drivers for whoever starts SDL.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Clock::setVirtual(kHeadlessClockStart);
    }
    if (options.seed) {
        Random::seed(*options.seed);
    } else if (options.headless) {
        Random::seed(kHeadlessDefaultSeed);
    }
    if (!options.dataDir.empty()) {
        FileUtils::getInstance()->setWritablePath(options.dataDir);
    }
    Device::setLanguageOverride(options.lang);
}

int Runtime::run(Application& app, const RuntimeOptions& options) {
    applyOptions(options);
    app.initGLContextAttrs();
    return options.headless ? runHeadless(app, options) : runWindow(app, options);
}

} // namespace engine
