#include "engine/render/WindowRenderer.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <cstring>
#include <dlfcn.h>
#include <link.h>

namespace engine {

namespace {
int findDriver(const char* name) {
    int count = SDL_GetNumRenderDrivers();
    for (int i = 0; i < count; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, name) == 0) {
            return i;
        }
    }
    return -1;
}
} // namespace

std::unique_ptr<WindowRenderer> WindowRenderer::create(const std::string& title, int width,
                                                       int height, RendererChoice choice) {
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                         height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_OPENGL);
    if (!window) {
        // No GL-capable window: a plain one for the software renderer.
        window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width, height, SDL_WINDOW_RESIZABLE);
    }
    if (!window) {
        log("window renderer: cannot open a window: %s", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<WindowRenderer> renderer = createForWindow(window, choice);
    if (!renderer) {
        SDL_DestroyWindow(window);
        return nullptr;
    }
    renderer->ownsWindow_ = true;
    return renderer;
}

namespace {
// The GL driver modules ("/dri/" libraries) that the GL renderer loaded stay loaded to the end
// of the process. They are unloaded with the last context otherwise, and what they keep for
// the process's life then shows in a leak report under no module name, where the build's
// suppressions (by module name) cannot reach it.
int keepIfGlDriver(dl_phdr_info* info, size_t, void*) {
    if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "/dri/") != nullptr) {
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
    return 0;
}
} // namespace

void WindowRenderer::keepGlDriversLoaded() {
    dl_iterate_phdr(keepIfGlDriver, nullptr);
}

SDL_Renderer* WindowRenderer::createGlRenderer(SDL_Window* window, RendererChoice choice,
                                               std::string& glName) {
    const int gl = findDriver("opengl");
    if (gl < 0) {
        return nullptr;
    }
    SDL_Renderer* sdl =
        SDL_CreateRenderer(window, gl, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    keepGlDriversLoaded();
    if (!sdl) {
        return nullptr;
    }
    // The renderer's context is current: GL names what actually rasterizes.
    constexpr unsigned kGlRenderer = 0x1F01;
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
    glName = name ? name : "";
    if (choice == RendererChoice::Auto && isSoftwareRasterizer(glName)) {
        log("window renderer: OpenGL here is %s, a software rasterizer; SDL's software renderer "
            "draws instead (--renderer opengl keeps OpenGL)",
            glName.c_str());
        SDL_DestroyRenderer(sdl);
        return nullptr;
    }
    return sdl;
}

std::unique_ptr<WindowRenderer> WindowRenderer::createForWindow(SDL_Window* window,
                                                                RendererChoice choice) {
    if (!window) {
        return nullptr;
    }
    // SDL batches draw commands only when asked once a driver is chosen by hand.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // The GL renderer (2 to 3 times the software one on a GPU); SDL turns a plain window into a
    // GL one when it needs to. SDL_RENDER_DRIVER=software asks for the other, as --renderer
    // software does.
    const char* wanted = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (wanted && SDL_strcasecmp(wanted, "software") == 0) {
        choice = RendererChoice::Software;
    }
    std::string glName;
    SDL_Renderer* sdl =
        choice == RendererChoice::Software ? nullptr : createGlRenderer(window, choice, glName);
    const bool accelerated = sdl != nullptr;
    if (!sdl) {
        // Measured under Xvfb: the software renderer is much faster when SDL does not route
        // the window surface through a GL texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        sdl = SDL_CreateRenderer(window, findDriver("software"),
                                 SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC);
        if (!sdl) {
            sdl = SDL_CreateRenderer(window, -1, 0);
        }
    }
    if (!sdl) {
        log("window renderer: no SDL renderer: %s", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<WindowRenderer> renderer(new WindowRenderer());
    renderer->window_ = window;
    renderer->accelerated_ = accelerated;
    renderer->glRendererName_ = glName;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdl, &info) == 0) {
        renderer->driverName_ = info.name;
    }
    renderer->adopt(sdl);
    renderer->refreshView();
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    log("window renderer: %s, %dx%d", renderer->driverName_.c_str(), w, h);
    return renderer;
}

WindowRenderer::~WindowRenderer() {
    release();
    if (window_ && ownsWindow_) {
        SDL_DestroyWindow(window_);
    }
}

bool WindowRenderer::saveScreenshot(const std::string& path) {
    pendingScreenshot_ = path;
    return true;
}

void WindowRenderer::presentOutput() {
    if (!pendingScreenshot_.empty()) {
        std::string path = std::move(pendingScreenshot_);
        pendingScreenshot_.clear();
        SdlRenderer::saveScreenshot(path);
    }
    SdlRenderer::presentOutput();
}

} // namespace engine
