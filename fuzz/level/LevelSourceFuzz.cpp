/*
 * Compiles arbitrary bytes as level XML; the result is dropped, so only a fault fails.
 */
#include "levelformat/LevelSource.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string xml(reinterpret_cast<const char*>(data), size);
    (void)LevelSource::compileText(xml, "fuzz.tmx");
    return 0;
}
