#include "engine/media/ImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <climits>
#include <cstring>

namespace engine {

namespace {
constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr size_t kWebpHeaderBytes = 12; // "RIFF", the chunk size, "WEBP"
} // namespace

ImageDecoder::Format ImageDecoder::sniff(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (size >= sizeof kPngSignature &&
        std::memcmp(bytes, kPngSignature, sizeof kPngSignature) == 0) {
        return Format::PNG;
    }
    if (size >= kWebpHeaderBytes && std::memcmp(bytes, "RIFF", 4) == 0 &&
        std::memcmp(bytes + 8, "WEBP", 4) == 0) {
        return Format::WEBP;
    }
    return Format::UNKNOWN;
}

SDL_Surface* ImageDecoder::decode(const void* data, size_t size, std::string& error) {
    const Format format = sniff(data, size);
    if (format == Format::UNKNOWN) {
        error = "neither a PNG nor a WebP picture";
        return nullptr;
    }
    if (size > static_cast<size_t>(INT_MAX)) {
        error = "too large to decode";
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    SDL_Surface* surface = nullptr;
    if (rw) {
        surface = format == Format::PNG ? IMG_LoadPNG_RW(rw) : IMG_LoadWEBP_RW(rw);
        SDL_RWclose(rw);
    }
    if (!surface) {
        error = std::string("cannot decode: ") + IMG_GetError();
    }
    return surface;
}

} // namespace engine
