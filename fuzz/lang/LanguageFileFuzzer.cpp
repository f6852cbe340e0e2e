#include "services/LanguageFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto result = LanguageFile::parse(text);
    // Every key comes from a line of the input, so none can be longer than the input.
    for (const auto& [key, value] : result.entries) {
        if (key.size() > size || value.size() > size) {
            __builtin_trap();
        }
    }
    // A damaged file is read again from its sound lines, which are never more than it holds.
    if (!LanguageFile::damage(text, result).empty()) {
        const std::string sound = LanguageFile::soundLines(text);
        if (sound.size() > size || (!sound.empty() && sound.back() != '\n')) {
            __builtin_trap();
        }
    }
    return 0;
}
