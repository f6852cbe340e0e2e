// The map builder on the tile map a downloaded level would bring: the bytes are the level's
// .tmx in the writable folder (read before the packaged one), built with the packaged object
// file and played a few frames. A map that does not load falls back to the packaged one; one
// that loads must carry the level without a fault or a leak.
#include "fuzz/game/LevelHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const int level = fuzzing::kSampleLevels[data[0] % std::size(fuzzing::kSampleLevels)];
    fuzzing::LevelHarness::get().playWith(level, "tmx", data + 1, size - 1);
    return 0;
}
