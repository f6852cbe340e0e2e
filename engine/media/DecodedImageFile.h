#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct SDL_Surface;

namespace engine {

// A decoded picture as it is kept on disk to skip decoding it at the next start: a header
// (magic, the hash of the file it was decoded from, size, a checksum of the pixels) and the
// 32-bit ARGB pixels row after row. It is outside data like any file: nothing in it is
// trusted until its size, source and checksum agree.
class DecodedImageFile {
public:
    static constexpr size_t kHeaderBytes = 32;

    // The pixels of a file decoded from the source whose hash is `sourceHash`, as a new ARGB
    // surface (the caller frees it); null with the reason in `error`.
    static SDL_Surface* read(std::FILE* in, uint64_t sourceHash, std::string& error);
    // Writes an ARGB surface; false when the stream fails.
    static bool write(std::FILE* out, const SDL_Surface& surface, uint64_t sourceHash);
};

} // namespace engine
