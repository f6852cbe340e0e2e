// The cross-promotion configuration on arbitrary bytes: every input gets a configuration or
// a reason, and what is taken comes from the input and is a web address of bounded length.
#include "services/PromoConfig.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const PromoConfig::Result result = PromoConfig::parse(body);
    if (result.config) {
        const PromoConfig& config = *result.config;
        // JSON escapes only ever shorten or keep the text; nothing longer than the input exists.
        if (config.url.size() > size || config.icon.size() > size ||
            (config.game && config.game->size() > size)) {
            std::abort();
        }
        // What is taken is a web address of bounded length, fit to store and hand on.
        if (!isWebAddress(config.url) || !isWebAddress(config.icon) ||
            config.url.size() > PromoConfig::kMaxTextBytes ||
            config.icon.size() > PromoConfig::kMaxTextBytes ||
            (config.game && config.game->size() > PromoConfig::kMaxTextBytes)) {
            std::abort();
        }
    } else if (result.error.empty()) {
        std::abort(); // a refusal always says why
    }
    isWebAddress(body);
    return 0;
}
