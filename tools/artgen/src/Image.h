#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

// A picture in cairo's native layout: premultiplied ARGB, one uint32 per pixel, rows top first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h), 0) {}
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    uint32_t& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    uint8_t alpha(int x, int y) const { return uint8_t(at(x, y) >> 24); }
};

// Pixel rectangle, top-left origin.
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// Copy of a rectangle of an image.
Image crop(const Image& src, const PixelRect& r);

// Draws src onto dst at (x, y), replacing the pixels there.
void blit(Image& dst, const Image& src, int x, int y);

// Straight (not premultiplied) RGBA bytes, as image files want them.
std::vector<uint8_t> toStraightRgba(const Image& img);

// Lossless webp and png files; false with a log line when the file cannot be written.
bool writeWebp(const Image& img, const std::string& path);
bool writePng(const Image& img, const std::string& path);

// Stable 64-bit hash of the size and pixels, for finding repeated pictures.
uint64_t imageHash(const Image& img);

} // namespace artgen
