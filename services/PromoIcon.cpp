/*
 * Decides whether a downloaded body may become the saved icon, and reads the saved one back as a
 * texture. Both paths apply the byte cap and decode the bytes, but the pixel cap is applied in
 * refuse alone, so a body has to pass refuse before it is written to filePath().
 */
#include "services/PromoIcon.h"

#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/media/Texture2D.h"
#include "engine/system/FileUtils.h"

namespace PromoIcon {

std::string refuse(const std::vector<char>& body) {
    if (body.empty()) {
        return "empty";
    }
    // Checked before the copy and the decoding, so an oversized body costs neither.
    if (body.size() > kMaxBytes) {
        return std::to_string(body.size()) + " bytes, more than " + std::to_string(kMaxBytes);
    }
    const std::vector<uint8_t> bytes(body.begin(), body.end());
    engine::RefPtr<engine::Texture2D> picture(
        engine::Texture2D::createWithImageData(bytes, kFileName));
    if (!picture) {
        return "not a picture";
    }
    // Each side counts alone: 1024 x 1024 passes, 1025 x 10 is refused.
    if (picture->getPixelsWide() > kMaxPixels || picture->getPixelsHigh() > kMaxPixels) {
        return std::to_string(picture->getPixelsWide()) + " x " +
               std::to_string(picture->getPixelsHigh()) + " pixels, more than " +
               std::to_string(kMaxPixels) + " a side";
    }
    return {};
}

std::string filePath() {
    return engine::FileUtils::getInstance()->getWritablePath() + kFileName;
}

bool isStale(uint64_t now, uint64_t lastUpdate) {
    // With lastUpdate at 1000, 433000 is still fresh and 433001 is stale.
    return now - lastUpdate > kFreshSeconds;
}

engine::Texture2D* load() {
    // One byte past the cap tells a file too large to be an icon, without reading it all.
    const std::vector<uint8_t> bytes =
        engine::FileUtils::getInstance()->getDataFromFile(filePath(), kMaxBytes + 1);
    if (bytes.empty()) {
        return nullptr;
    }
    if (bytes.size() > kMaxBytes) {
        engine::log("promo: %s is larger than %zu bytes; not shown", filePath().c_str(), kMaxBytes);
        return nullptr;
    }
    return engine::Texture2D::createWithImageData(bytes, kFileName);
}

} // namespace PromoIcon
