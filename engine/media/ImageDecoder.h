#pragma once

#include <cstddef>
#include <string>

struct SDL_Surface;

namespace engine {

// The picture formats the game ships and downloads, PNG and WebP, told apart by their
// signatures. Anything else is refused before a decoder sees it: SDL_image would otherwise try
// every format it knows on outside bytes (a download named icon.png may be anything), and its
// SVG reader leaks on broken input.
class ImageDecoder {
public:
    // No picture of the game comes near this (its sheets are 2048 pixels a side): a larger
    // one is refused from its header, before a decoder would allocate it (a few kilobytes of
    // PNG can claim a gigabyte of pixels).
    static constexpr int kMaxSide = 4096; // pixels

    enum class Format { UNKNOWN, PNG, WEBP };
    static Format sniff(const void* data, size_t size);
    // The size the header announces; false when it cannot be read.
    static bool announcedSize(const void* data, size_t size, int& width, int& height);
    // A new surface (the caller frees it), or null with the reason in `error`.
    static SDL_Surface* decode(const void* data, size_t size, std::string& error);
};

} // namespace engine
