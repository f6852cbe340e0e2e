// The sprite-sheet reader on arbitrary bytes: it must answer every input with a sheet or an
// error text, and a sheet it accepts must hold only sane numbers.
#include "engine/media/PlistParser.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::PlistResult result = engine::parsePlistSheet(text);
    if (result.ok) {
        for (const engine::PlistFrame& frame : result.sheet.frames) {
            const float values[] = {frame.rect.origin.x,      frame.rect.origin.y,
                                    frame.rect.size.width,    frame.rect.size.height,
                                    frame.offset.x,           frame.offset.y,
                                    frame.originalSize.width, frame.originalSize.height};
            for (float v : values) {
                if (!std::isfinite(v)) {
                    std::abort();
                }
            }
            if (frame.rect.size.width < 0 || frame.rect.size.height < 0 || frame.name.empty()) {
                std::abort();
            }
        }
    } else if (result.error.empty()) {
        std::abort(); // a refusal always says why
    }
    engine::Rect rect;
    engine::parsePlistRect(text, rect);
    return 0;
}
