#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Which SDL renderer draws the window. Auto takes OpenGL unless it turns out to be a software
// rasterizer (a machine with no GPU: virtual machines, remote desktops, most CI machines),
// where SDL's own software renderer draws the same frame for a fraction of the CPU.
enum class RendererChoice { Auto, Software, OpenGL };

// "auto", "software" or "opengl"; nullopt for anything else.
std::optional<RendererChoice> parseRendererChoice(std::string_view text);
const char* rendererChoiceName(RendererChoice choice);

// True when a GL_RENDERER string names a rasterizer that runs on the CPU.
bool isSoftwareRasterizer(std::string_view glRenderer);

} // namespace engine
