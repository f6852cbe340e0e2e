/*
 * Loads the numbered sprite sheets into the frame cache and can start decoding their pictures
 * beforehand, so that load has less left to do.
 */
#include "actors/GameSheets.h"

#include "engine/core/Log.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/media/TextureCache.h"

#include <string>
#include <vector>

namespace GameSheets {

std::string textureName(int index) {
    return "main-" + std::to_string(index) + ".webp";
}

void startDecoding() {
    auto* frames = engine::SpriteFrameCache::getInstance();
    std::vector<std::string> pictures;
    for (int i = 0; i < kCount; ++i) {
        // Sheets already in the frame cache need no picture decoded again.
        if (!frames->isSpriteFramesWithFileLoaded("main-" + std::to_string(i) + ".plist")) {
            pictures.push_back(textureName(i));
        }
    }
    engine::TextureCache::getInstance()->decodeInBackground(pictures);
}

bool load() {
    auto* frames = engine::SpriteFrameCache::getInstance();
    bool ok = true;
    for (int i = 0; i < kCount; ++i) {
        const std::string sheet = "main-" + std::to_string(i) + ".plist";
        if (!frames->addSpriteFramesWithFile(sheet)) {
            engine::log("sprite sheet %s did not load", sheet.c_str());
            // The loop goes on after a failure, so one run logs each bad sheet and still loads the
            // rest.
            ok = false;
        }
    }
    return ok;
}

} // namespace GameSheets
