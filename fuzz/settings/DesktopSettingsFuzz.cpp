// The desktop settings file is the user's to edit: any bytes must read as settings or as
// named problems, and what is read must write back to text that reads the same.
#include "engine/system/DesktopSettings.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto result =
        engine::DesktopSettings::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto again = engine::DesktopSettings::parse(result.settings.toText());
    if (!again.errors.empty() || again.settings.fullscreen != result.settings.fullscreen) {
        __builtin_trap();
    }
    return 0;
}
