#include "game/DirectLevel.h"

#include "engine/core/Log.h"
#include "engine/media/SpriteFrameCache.h"
#include "game/GameScene.h"

#include <string>

namespace {
constexpr int kSheetCount = 8;
}

engine::Scene* createDirectLevelScene(int level) {
    auto* frames = engine::SpriteFrameCache::getInstance();
    for (int i = 0; i < kSheetCount; ++i) {
        const std::string sheet = "main-" + std::to_string(i) + ".plist";
        if (!frames->addSpriteFramesWithFile(sheet)) {
            engine::log("level start: sheet %s did not load", sheet.c_str());
        }
    }
    return GameScene::createScene(level);
}
