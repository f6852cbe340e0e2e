#pragma once

#include "engine/system/RuntimeOptions.h"

namespace engine {

// Rendering-context attributes the application asks for before the surface exists.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

// The game's application object: exactly one exists. The runtime calls the lifecycle
// operations: launch once, then background and foreground alternately.
class Application {
public:
    static Application* getInstance();

    virtual ~Application();

    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Hands control to the desktop runtime until the Director ends; returns the exit status.
    int run(int argc, char** argv);
    int run(const RuntimeOptions& options);
    int run();

    const RuntimeOptions& getOptions() const { return _options; }

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    // Set by the runtime around the lifecycle calls, so each call happens once per change.
    // The window (hidden or back) and a platform activity covering the game (a shown ad) each
    // hold the game in the background; it comes back when neither does.
    bool isInBackground() const { return _inBackground; }
    void enterBackground();
    void enterForeground();
    void setCovered(bool covered);
    bool isCovered() const { return _covered; }

protected:
    Application();

private:
    RuntimeOptions _options;
    bool _optionsGiven = false;
    void followState();

    bool _inBackground = false;
    bool _windowAway = false;
    bool _covered = false;
};

} // namespace engine
