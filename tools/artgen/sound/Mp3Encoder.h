#pragma once

#include "tools/artgen/sound/SampleBuffer.h"

#include <string>
#include <vector>

namespace soundgen {

struct Mp3Result {
    std::vector<unsigned char> bytes;
    std::string error; // empty on success
};

// Encodes mono PCM as constant-bitrate MPEG-1 layer III. The first frame carries the encoder's
// Info tag with its delay and padding, so a gapless decoder gives back exactly the input's
// length and music loops without a gap.
class Mp3Encoder {
public:
    static Mp3Result encode(const SampleBuffer& pcm, int kbps);
};

} // namespace soundgen
