// The --replay file is outside input: any bytes must parse without a crash, and every entry
// that comes out must be one the dispatcher can take.
#include "engine/input/InputReplay.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto replay =
        engine::InputReplay::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    uint64_t lastFrame = 0;
    for (const auto& e : replay.entries()) {
        if (e.frame < lastFrame || !std::isfinite(e.location.x) || !std::isfinite(e.location.y) ||
            e.touchId < 0 || e.name.size() > engine::InputReplay::kMaxNameBytes) {
            std::abort();
        }
        lastFrame = e.frame;
    }
    if (replay.errors().size() > engine::InputReplay::kMaxErrors) {
        std::abort();
    }
    return 0;
}
