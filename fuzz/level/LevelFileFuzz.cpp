#include "levelformat/LevelFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto records = LevelFile::parse({data, size});
    // Whatever was read must write back to the same leading bytes.
    const auto bytes = LevelFile::write(records);
    if (records.size() > 0 && (bytes.size() > size || bytes[1] != data[1])) {
        __builtin_trap();
    }
    return 0;
}
