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
    enum class Format { UNKNOWN, PNG, WEBP };
    static Format sniff(const void* data, size_t size);
    // A new surface (the caller frees it), or null with the reason in `error`.
    static SDL_Surface* decode(const void* data, size_t size, std::string& error);
};

} // namespace engine
