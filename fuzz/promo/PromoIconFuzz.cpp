// The downloaded picture's check on arbitrary bytes: it must refuse or accept without
// crashing, and anything it accepts must decode again as a picture within the limits.
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"
#include "engine/media/Texture2D.h"
#include "services/PromoIcon.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<char> body(data, data + size);
    const std::string why = PromoIcon::refuse(body);
    if (why.empty()) {
        if (size == 0 || size > PromoIcon::kMaxBytes) {
            std::abort();
        }
        engine::RefPtr<engine::Texture2D> picture(engine::Texture2D::createWithImageData(
            std::vector<uint8_t>(data, data + size), "fuzz"));
        if (!picture || picture->getPixelsWide() > PromoIcon::kMaxPixels ||
            picture->getPixelsHigh() > PromoIcon::kMaxPixels) {
            std::abort();
        }
    }
    engine::AutoreleasePool::current()->clear();
    return 0;
}
