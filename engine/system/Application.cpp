/*
 * Keeps the single application object, passes its options to the runtime, and merges two reasons
 * for being in the background into one state.
 */
#include "engine/system/Application.h"

#include "engine/system/Runtime.h"

namespace engine {

namespace {
Application* sApplication = nullptr;
GLContextAttrs sContextAttrs;
} // namespace

Application* Application::getInstance() {
    return sApplication;
}

Application::Application() {
    sApplication = this;
}

Application::~Application() {
    // Only the registered object clears the pointer, so destroying another leaves it intact.
    if (sApplication == this) {
        sApplication = nullptr;
    }
}

int Application::run(int argc, char** argv) {
    return run(RuntimeOptions::parse(argc, argv));
}

int Application::run(const RuntimeOptions& options) {
    _options = options;
    // Remembered so that a later run() without arguments reuses these options.
    _optionsGiven = true;
    return Runtime::run(*this, _options);
}

int Application::run() {
    // Without a command line the display decides between a window and a headless run.
    return run(_optionsGiven ? _options : RuntimeOptions::parse(std::vector<std::string>{}));
}

void Application::setGLContextAttrs(const GLContextAttrs& attrs) {
    sContextAttrs = attrs;
}

GLContextAttrs Application::getGLContextAttrs() {
    return sContextAttrs;
}

void Application::enterBackground() {
    _windowAway = true;
    followState();
}

void Application::enterForeground() {
    _windowAway = false;
    followState();
}

void Application::setCovered(bool covered) {
    _covered = covered;
    followState();
}

// Notifies only when the combined state changes. If the window is hidden while the game is
// covered, uncovering it calls nothing; the foreground call comes once the window is back too.
void Application::followState() {
    const bool away = _windowAway || _covered;
    if (away == _inBackground) {
        return;
    }
    // Stored before the callback, so isInBackground already gives the new state inside it.
    _inBackground = away;
    if (away) {
        applicationDidEnterBackground();
    } else {
        applicationWillEnterForeground();
    }
}

} // namespace engine
