// The level builder on the object file a downloaded level would bring: the bytes are the
// level's .bin in the writable folder (read before the packaged one), played on the packaged
// map for a few frames. Whatever the records say, the world must build and run without a
// fault or a leak.
#include "fuzz/game/LevelHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const int level = fuzzing::kSampleLevels[data[0] % std::size(fuzzing::kSampleLevels)];
    fuzzing::LevelHarness::get().playWith(level, "bin", data + 1, size - 1);
    return 0;
}
