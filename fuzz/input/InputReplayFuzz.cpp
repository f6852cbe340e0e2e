// The --replay file is outside input, and --record writes the same format: any bytes must
// parse without a crash, every entry that comes out must be one the dispatcher can take, and
// what the recorder would write for an entry must read back as that entry.
#include "engine/input/InputReplay.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool sameEntry(const engine::InputReplay::Entry& a, const engine::InputReplay::Entry& b) {
    using Kind = engine::InputReplay::Entry::Kind;
    if (a.frame != b.frame || a.kind != b.kind) {
        return false;
    }
    switch (a.kind) {
    case Kind::TOUCH:
        // Coordinates are written with the precision the format keeps.
        return a.touch == b.touch && a.touchId == b.touchId &&
               std::fabs(a.location.x - b.location.x) <= 0.01f * (1 + std::fabs(a.location.x)) &&
               std::fabs(a.location.y - b.location.y) <= 0.01f * (1 + std::fabs(a.location.y));
    case Kind::KEY:
        return a.key == b.key && a.pressed == b.pressed;
    case Kind::PAD:
        return a.key == b.key && a.pressed == b.pressed && a.name == b.name;
    case Kind::CUSTOM:
        return a.name == b.name;
    }
    return false;
}

} // namespace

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
        const std::string line = engine::InputReplay::format(e);
        const auto again = engine::InputReplay::parse(line);
        if (again.entries().size() != 1 || !sameEntry(again.entries()[0], e)) {
            std::abort(); // the recorder would write a line the replay reads differently
        }
    }
    if (replay.errors().size() > engine::InputReplay::kMaxErrors) {
        std::abort();
    }
    return 0;
}
