/*
 * Turns the bytes of a PNG or WebP picture into an SDL surface, through gates that run from cheap
 * to costly. The signature picks the format, the header gives the size, and a PNG then has its
 * chunks walked, all by reading the caller's bytes in place. SDL_image gets the data only after
 * these checks pass, and the first one that fails ends the work with its reason in the error
 * string. No state is kept between calls.
 */
#include "engine/media/ImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <climits>
#include <cstdint>
#include <cstring>
#include <zlib.h>

namespace engine {

namespace {
constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr size_t kWebpHeaderBytes = 12; // "RIFF", the chunk size, "WEBP"
} // namespace

// Needs only the first 8 bytes for PNG and 12 for WebP; the size is tested before each compare, so
// short or empty input falls through to UNKNOWN.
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

namespace {

// The bytes are widened to unsigned before shifting, since a top byte of 0x80 or more would not
// fit a signed int. The caller makes sure four bytes are there.
uint32_t bigEndian32(const unsigned char* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}
uint32_t littleEndian24(const unsigned char* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16;
}
uint32_t littleEndian16(const unsigned char* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8;
}

// A PNG is walked chunk by chunk before libpng sees it: every chunk must fit the data and carry
// its checksum, IHDR first, up to IEND. libpng only warns on a damaged ancillary chunk and goes
// on, and a downloaded file of a few kilobytes kept it busy for minutes that way.
constexpr size_t kMaxPngChunks = 4096;

std::string checkPngChunks(const unsigned char* b, size_t size) {
    size_t at = sizeof kPngSignature;
    for (size_t n = 0; n < kMaxPngChunks; ++n) {
        // A chunk takes 12 bytes besides its data: length, type and checksum, four each. The
        // subtraction cannot wrap, because sniff has found the 8 signature bytes and each later
        // step stays within size.
        if (size - at < 12) {
            return "cannot decode: PNG ends inside a chunk";
        }
        const uint32_t length = bigEndian32(b + at);
        // Compared by subtraction, so that a huge length cannot overflow a sum and pass.
        if (length > size - at - 12) {
            return "cannot decode: PNG chunk longer than the file";
        }
        const unsigned char* type = b + at + 4;
        if (n == 0 && (std::memcmp(type, "IHDR", 4) != 0 || length != 13)) {
            return "cannot decode: PNG does not start with its header";
        }
        const uint32_t stored = bigEndian32(type + 4 + length);
        // The checksum covers the type and the data but not the length field, hence length + 4
        // from the type on.
        if (crc32(0L, type, length + 4) != stored) {
            return "cannot decode: PNG chunk with a wrong checksum";
        }
        if (std::memcmp(type, "IEND", 4) == 0) {
            return {};
        }
        // A header chunk at 8 with its 13 data bytes puts the next chunk at 8 + 12 + 13 = 33.
        at += 12 + length;
    }
    return "cannot decode: PNG of more than " + std::to_string(kMaxPngChunks) + " chunks";
}

} // namespace

bool ImageDecoder::announcedSize(const void* data, size_t size, int& width, int& height) {
    const auto* b = static_cast<const unsigned char*>(data);
    uint32_t w = 0;
    uint32_t h = 0;
    switch (sniff(data, size)) {
    case Format::PNG: // the IHDR chunk comes first: length, "IHDR", width, height
        if (size < 24 || std::memcmp(b + 12, "IHDR", 4) != 0) {
            return false;
        }
        w = bigEndian32(b + 16);
        h = bigEndian32(b + 20);
        break;
    case Format::WEBP: // the first chunk after "WEBP": extended, lossy or lossless
        if (size >= 30 && std::memcmp(b + 12, "VP8X", 4) == 0) {
            // The extended header stores each side minus one in 24 bits, so a width of 100 is
            // written as 99.
            w = littleEndian24(b + 24) + 1;
            h = littleEndian24(b + 27) + 1;
        } else if (size >= 30 && std::memcmp(b + 12, "VP8 ", 4) == 0) {
            // Only the low 14 bits are the side; the two above them are a scaling hint and are
            // masked off.
            w = littleEndian16(b + 26) & 0x3fff;
            h = littleEndian16(b + 28) & 0x3fff;
        } else if (size >= 25 && std::memcmp(b + 12, "VP8L", 4) == 0) {
            // Lossless packs both sides, each minus one, into 28 successive bits: width in the low
            // 14, height in the next 14.
            const uint32_t bits = uint32_t{b[21]} | uint32_t{b[22]} << 8 | uint32_t{b[23]} << 16 |
                                  uint32_t{b[24]} << 24;
            w = (bits & 0x3fff) + 1;
            h = ((bits >> 14) & 0x3fff) + 1;
        } else {
            return false;
        }
        break;
    case Format::UNKNOWN:
        return false;
    }
    if (w > static_cast<uint32_t>(INT_MAX) || h > static_cast<uint32_t>(INT_MAX)) {
        // A PNG side may use all 32 bits. Clamping keeps it from turning negative as an int, which
        // would slip under the kMaxSide test in decode.
        w = h = static_cast<uint32_t>(INT_MAX);
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

SDL_Surface* ImageDecoder::decode(const void* data, size_t size, std::string& error) {
    const Format format = sniff(data, size);
    if (format == Format::UNKNOWN) {
        error = "neither a PNG nor a WebP picture";
        return nullptr;
    }
    int width = 0;
    int height = 0;
    if (!announcedSize(data, size, width, height)) {
        error = "cannot decode: no readable picture header";
        return nullptr;
    }
    if (width > kMaxSide || height > kMaxSide) {
        error = "announces " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels, more than " + std::to_string(kMaxSide) + " a side";
        return nullptr;
    }
    if (format == Format::PNG) {
        error = checkPngChunks(static_cast<const unsigned char*>(data), size);
        if (!error.empty()) {
            return nullptr;
        }
    }
    // SDL_RWFromConstMem takes its length as an int, so a larger size must stop before the cast.
    if (size > static_cast<size_t>(INT_MAX)) {
        error = "too large to decode";
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    SDL_Surface* surface = nullptr;
    if (rw) {
        surface = format == Format::PNG ? IMG_LoadPNG_RW(rw) : IMG_LoadWEBP_RW(rw);
        // The loaders leave the stream open, so it is closed here whether or not a surface came
        // out.
        SDL_RWclose(rw);
    }
    if (!surface) {
        error = std::string("cannot decode: ") + IMG_GetError();
    }
    return surface;
}

} // namespace engine
