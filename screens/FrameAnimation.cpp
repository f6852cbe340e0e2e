/*
 * Builds an animation by formatting the pattern with 1, 2 and so on and looking each name up in
 * the shared frame cache.
 */
#include "screens/FrameAnimation.h"

#include "engine/action/Animation.h"
#include "engine/media/SpriteFrameCache.h"

#include <cstdio>
#include <vector>

engine::Animation* frameAnimation(const char* pattern, int count, float delay) {
    std::vector<engine::SpriteFrame*> frames;
    auto* cache = engine::SpriteFrameCache::getInstance();
    char name[64];
    for (int i = 1; i <= count; ++i) {
        std::snprintf(name, sizeof name, pattern, i);
        // A missing frame makes the animation one delay shorter instead of leaving a gap.
        if (engine::SpriteFrame* frame = cache->getSpriteFrameByName(name)) {
            frames.push_back(frame);
        }
    }
    return engine::Animation::createWithSpriteFrames(frames, delay);
}
