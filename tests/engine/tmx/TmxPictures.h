#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Surface;

namespace tmxtest {

// A tile sheet whose every tile is told apart by its colour and shows its orientation
// (a gradient across, a bright corner at the top-left), so that any flip shows.
// Margin and spacing pixels are magenta: a wrong source rectangle shows them.
void writeSheetPng(const std::string& path, int columns, int rows, int tileWidth, int tileHeight,
                   int margin = 0, int spacing = 0);

// Owning handle for an SDL surface in 32-bit ARGB.
struct Picture {
    SDL_Surface* surface = nullptr;
    Picture() = default;
    explicit Picture(SDL_Surface* s) : surface(s) {}
    Picture(Picture&& o) noexcept : surface(o.surface) { o.surface = nullptr; }
    Picture& operator=(Picture&& o) noexcept;
    ~Picture();
    int width() const;
    int height() const;
    uint32_t pixel(int x, int y) const; // 0xAARRGGBB
    explicit operator bool() const { return surface != nullptr; }
};

Picture loadPng(const std::string& path);
// The picture laid over an opaque colour (what a screen would show).
Picture overOpaque(const Picture& picture, uint32_t rgb);

struct Difference {
    int differing = 0; // pixels with any channel off by more than the tolerance
    int worst = 0;     // largest channel difference
    std::string first; // where the first differing pixel is, for messages
};
// Sizes must match (a size mismatch counts every pixel).
Difference compare(const Picture& a, const Picture& b, int tolerance);

// Path of the system's tmxrasterizer, empty when it is not installed.
std::string findTmxRasterizer();
// Runs a program with arguments (quoted for the shell), its output dropped; the exit code.
int runProgram(const std::string& program, const std::vector<std::string>& arguments);

// Runs tmxrasterizer headless on a map; false when it fails.
bool rasterizeWithTiled(const std::string& tmxPath, const std::string& pngPath);

} // namespace tmxtest
