/*
 * Builds a sprite once the frame cache knows the name; if either lookup or creation gives null, an
 * empty sprite is returned.
 */
#include "engine/media/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "services/Utils.h"

engine::Sprite* Utils::createSprite(const std::string& frameName) {
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName)) {
        if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frameName)) {
            return sprite;
        }
    }
    return engine::Sprite::create();
}
