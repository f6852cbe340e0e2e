// The decoded-picture cache reader on arbitrary bytes: every input is a surface or a reason,
// and a surface it accepts has the size its header claims, within the decoder's limit.
#include "engine/media/DecodedImageFile.h"
#include "engine/media/ImageDecoder.h"

#include <SDL.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    // The source hash is taken from where the header keeps it, so inputs reach past that check.
    uint64_t source = 0;
    if (size >= 16) {
        for (int i = 7; i >= 0; --i) {
            source = source << 8 | data[8 + i];
        }
    }
    std::FILE* in = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!in) {
        return 0;
    }
    std::string error;
    SDL_Surface* surface = engine::DecodedImageFile::read(in, source, error);
    std::fclose(in);
    if (surface) {
        const bool sane = surface->w > 0 && surface->h > 0 &&
                          surface->w <= engine::ImageDecoder::kMaxSide &&
                          surface->h <= engine::ImageDecoder::kMaxSide &&
                          size == engine::DecodedImageFile::kHeaderBytes +
                                      size_t(surface->w) * size_t(surface->h) * 4;
        SDL_FreeSurface(surface);
        if (!sane) {
            std::abort();
        }
    } else if (error.empty()) {
        std::abort(); // a refusal always says why
    }
    return 0;
}
