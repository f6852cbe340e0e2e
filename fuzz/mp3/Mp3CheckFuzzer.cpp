#include "engine/media/Mp3Check.h"

#include <cstddef>
#include <cstdint>

// The frame walk over any bytes: it ends, reads nothing outside them, and takes a stream only
// when a frame header starts it or an ID3 tag does.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const bool sound = engine::Mp3Check::problem(data, size).empty();
    if (sound && !(size >= 4 && (engine::Mp3Check::frameLength(data) > 0 || data[0] == 'I'))) {
        __builtin_trap();
    }
    return 0;
}
