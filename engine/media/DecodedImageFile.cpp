/*
 * Reads and writes one decoded picture as a fixed header followed by its raw ARGB pixels. The
 * header holds a magic, the hash of the source file, width, height and a hash of the pixels, at
 * offsets 0, 8, 16, 20 and 24. read checks these from cheapest to dearest and gives a surface only
 * when all agree. write produces the same layout, so the offsets in both must change together.
 */
#include "engine/media/DecodedImageFile.h"

#include "engine/core/ContentHash.h"
#include "engine/media/ImageDecoder.h"

#include <SDL.h>
#include <cstring>

namespace engine {

namespace {

// Exactly eight characters with no final NUL, so sizeof is the number of bytes stored and
// compared.
constexpr char kMagic[8] = {'T', 'L', 'V', 'P', 'I', 'X', '0', '1'};

struct Header {
    uint64_t sourceHash = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint64_t pixelHash = 0;
};

// Lowest byte first, whatever the machine's own order: 300 is stored as 44, 1, 0, 0.
void put32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<unsigned char>(v >> (8 * i));
    }
}
void put64(unsigned char* p, uint64_t v) {
    for (int i = 0; i < 8; ++i) {
        p[i] = static_cast<unsigned char>(v >> (8 * i));
    }
}
uint32_t get32(const unsigned char* p) {
    uint32_t v = 0;
    // Starts at the highest byte, so each shift makes room for the next lower one: 0, 0, 1, 44
    // gives 256 + 44 = 300.
    for (int i = 3; i >= 0; --i) {
        v = v << 8 | p[i];
    }
    return v;
}
uint64_t get64(const unsigned char* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) {
        v = v << 8 | p[i];
    }
    return v;
}

// The bytes left in the stream from where it stands, or -1 when the stream cannot tell.
long bytesLeft(std::FILE* in) {
    const long here = std::ftell(in);
    if (here < 0 || std::fseek(in, 0, SEEK_END) != 0) {
        return -1;
    }
    const long end = std::ftell(in);
    // Going back to the old position matters: read takes the pixels from there.
    if (end < 0 || std::fseek(in, here, SEEK_SET) != 0) {
        return -1;
    }
    return end - here;
}

} // namespace

SDL_Surface* DecodedImageFile::read(std::FILE* in, uint64_t sourceHash, std::string& error) {
    unsigned char raw[kHeaderBytes];
    if (std::fread(raw, 1, sizeof raw, in) != sizeof raw) {
        error = "shorter than its header";
        return nullptr;
    }
    if (std::memcmp(raw, kMagic, sizeof kMagic) != 0) {
        error = "not a decoded picture";
        return nullptr;
    }
    // The values follow the member order of Header, so reordering its fields would mix them up.
    Header header{get64(raw + 8), get32(raw + 16), get32(raw + 20), get64(raw + 24)};
    if (header.sourceHash != sourceHash) {
        error = "decoded from another file";
        return nullptr;
    }
    const auto side = static_cast<uint32_t>(ImageDecoder::kMaxSide);
    // The sides are bounded before they are multiplied or used to allocate, so a corrupt header
    // cannot ask for a huge surface.
    if (header.width == 0 || header.height == 0 || header.width > side || header.height > side) {
        error = "of an impossible size";
        return nullptr;
    }
    const size_t pixelBytes = size_t{header.width} * header.height * 4;
    // The rest of the file must match exactly: 300 by 200 needs 240000 bytes, no more and no
    // fewer. The -1 of a stream that cannot seek never matches, since at least 4 bytes are
    // expected.
    if (bytesLeft(in) != static_cast<long>(pixelBytes)) {
        error = "of the wrong length";
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(header.width),
                                                          static_cast<int>(header.height), 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        error = std::string("no memory for it: ") + SDL_GetError();
        return nullptr;
    }
    // SDL packs 32-bit rows without padding, so the pixels are read and checked in one piece.
    auto* pixels = static_cast<unsigned char*>(surface->pixels);
    if (static_cast<size_t>(surface->pitch) != size_t{header.width} * 4) {
        error = "not readable into this build's surfaces";
    } else if (std::fread(pixels, 1, pixelBytes, in) != pixelBytes) {
        // DecodedImageCache logs this text after the word "is", so a new message should read on
        // from there.
        error = "cut short";
    } else if (contentHash(pixels, pixelBytes) != header.pixelHash) {
        error = "with a wrong checksum";
    } else {
        return surface;
    }
    // The failed checks above meet here, so the surface is freed in one place and not leaked.
    SDL_FreeSurface(surface);
    return nullptr;
}

bool DecodedImageFile::write(std::FILE* out, const SDL_Surface& surface, uint64_t sourceHash) {
    if (surface.format->format != SDL_PIXELFORMAT_ARGB8888 || surface.w <= 0 || surface.h <= 0) {
        return false;
    }
    const size_t pixelBytes = static_cast<size_t>(surface.w) * 4 * static_cast<size_t>(surface.h);
    // Rows with padding are refused, because the pixels are hashed and written as one block that
    // read expects without gaps.
    if (static_cast<size_t>(surface.pitch) * static_cast<size_t>(surface.h) != pixelBytes) {
        return false;
    }
    unsigned char raw[kHeaderBytes];
    std::memcpy(raw, kMagic, sizeof kMagic);
    put64(raw + 8, sourceHash);
    put32(raw + 16, static_cast<uint32_t>(surface.w));
    put32(raw + 20, static_cast<uint32_t>(surface.h));
    put64(raw + 24, contentHash(surface.pixels, pixelBytes));
    // A short header skips the pixels. True means only that stdio took the bytes; the caller must
    // still check fclose, as keep does.
    return std::fwrite(raw, 1, sizeof raw, out) == sizeof raw &&
           std::fwrite(surface.pixels, 1, pixelBytes, out) == pixelBytes;
}

} // namespace engine
