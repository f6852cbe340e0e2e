#pragma once

#include "engine/render/RendererChoice.h"
#include "engine/render/SdlRenderer.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

// The game window: SDL's OpenGL renderer when it can be had and is not itself a software
// rasterizer, else the software one drawing straight to the window surface. Vsync on; resizable
// (the caller keeps the fixed-height view by setting the view from the new size).
class WindowRenderer : public SdlRenderer {
public:
    // Needs SDL's video subsystem initialised. Null (with a log line) on failure.
    static std::unique_ptr<WindowRenderer> create(const std::string& title, int width, int height,
                                                  RendererChoice choice = RendererChoice::Auto);
    // For a window the caller made and keeps (the desktop runtime); it is not destroyed here.
    static std::unique_ptr<WindowRenderer>
    createForWindow(SDL_Window* window, RendererChoice choice = RendererChoice::Auto);
    ~WindowRenderer() override;

    SDL_Window* getWindow() const { return window_; }
    bool isAccelerated() const { return accelerated_; }
    const std::string& getDriverName() const { return driverName_; }
    // What GL_RENDERER named when OpenGL was tried; empty when it was not.
    const std::string& getGlRendererName() const { return glRendererName_; }

    // The back buffer is gone after presenting, so the picture is taken at the next
    // endFrame, just before presenting. Returns true when it is scheduled.
    bool saveScreenshot(const std::string& path) override;

protected:
    void presentOutput() override;

private:
    WindowRenderer() = default;
    static void keepGlDriversLoaded();
    // An OpenGL renderer for the window, null when there is none or when `choice` is Auto and
    // the GL it got runs on the CPU.
    static SDL_Renderer* createGlRenderer(SDL_Window* window, RendererChoice choice,
                                          std::string& glName);

    SDL_Window* window_ = nullptr;
    bool ownsWindow_ = false;
    bool accelerated_ = false;
    std::string driverName_;
    std::string glRendererName_;
    std::string pendingScreenshot_;
};

} // namespace engine
