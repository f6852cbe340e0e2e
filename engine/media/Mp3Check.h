#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// Walks an MP3 file frame by frame before the decoder sees it: a damaged file is refused with
// the game's own one line, instead of the decoder's own chatter on the console.
class Mp3Check {
public:
    // Why the bytes are not a sound MP3 stream (an ID3v2 tag, then MPEG audio frames back to
    // back, at most an ID3v1 tag after them), or empty when they are.
    static std::string problem(const uint8_t* data, size_t size);

    // The length in bytes of the MPEG audio frame whose header starts at `header`, or 0 when
    // the four bytes are not a frame header this decoder takes.
    static size_t frameLength(const uint8_t* header);
};

} // namespace engine
