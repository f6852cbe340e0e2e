/*
 * Maps renderer choices to and from text through one shared table, and spots CPU rasterizers by
 * searching a renderer string for known name fragments.
 */
#include "engine/render/RendererChoice.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {

namespace {

struct ChoiceName {
    RendererChoice choice;
    const char* name;
};
// Both lookups below scan this table: a choice without a row cannot be parsed and prints as
// "auto".
constexpr ChoiceName kChoiceNames[] = {
    {RendererChoice::Auto, "auto"},
    {RendererChoice::Software, "software"},
    {RendererChoice::OpenGL, "opengl"},
};

// Mesa's llvmpipe, softpipe and swrast, SwiftShader, Windows' GDI and basic render drivers, and
// the generic name Mesa gives a CPU path.
constexpr const char* kSoftwareRasterizers[] = {
    "llvmpipe",    "softpipe", "swiftshader",         "software rasterizer",
    "gdi generic", "swrast",   "basic render driver",
};

} // namespace

// The match is exact and case-sensitive: "opengl" parses, "OpenGL" gives nullopt.
std::optional<RendererChoice> parseRendererChoice(std::string_view text) {
    for (const ChoiceName& entry : kChoiceNames) {
        if (text == entry.name) {
            return entry.choice;
        }
    }
    return std::nullopt;
}

const char* rendererChoiceName(RendererChoice choice) {
    for (const ChoiceName& entry : kChoiceNames) {
        if (entry.choice == choice) {
            return entry.name;
        }
    }
    return "auto";
}

// Searches a lowercased copy, so "Gallium llvmpipe (LLVM)" matches "llvmpipe"; table entries must
// be lower case to match.
bool isSoftwareRasterizer(std::string_view glRenderer) {
    std::string lower(glRenderer);
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::any_of(std::begin(kSoftwareRasterizers), std::end(kSoftwareRasterizers),
                       [&](const char* name) { return lower.find(name) != std::string::npos; });
}

} // namespace engine
