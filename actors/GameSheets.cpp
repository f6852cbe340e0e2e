#include "actors/GameSheets.h"

#include "engine/core/Log.h"
#include "engine/media/SpriteFrameCache.h"

#include <string>

namespace GameSheets {

bool load() {
    auto* frames = engine::SpriteFrameCache::getInstance();
    bool ok = true;
    for (int i = 0; i < kCount; ++i) {
        const std::string sheet = "main-" + std::to_string(i) + ".plist";
        if (!frames->addSpriteFramesWithFile(sheet)) {
            engine::log("sprite sheet %s did not load", sheet.c_str());
            ok = false;
        }
    }
    return ok;
}

} // namespace GameSheets
