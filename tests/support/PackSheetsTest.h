#pragma once

#include "actors/GameSheets.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/media/SpriteFrame.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/media/TextureCache.h"
#include "tests/support/HeadlessTest.h"

#include <gtest/gtest.h>
#include <string>

namespace tolvane::test {

// The headless fixture with the game's eight sheets in the frame cache, loaded once per suite
// and dropped after it. Header-only: for suites that link tolvane_actors.
class PackSheetsTest : public HeadlessTest {
protected:
    static void SetUpTestSuite() { sheetsLoaded_ = GameSheets::load(); }
    static void TearDownTestSuite() {
        engine::AutoreleasePool::current()->clear();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::AutoreleasePool::current()->clear();
    }

    void SetUp() override {
        HeadlessTest::SetUp();
        ASSERT_TRUE(sheetsLoaded_) << "the asset pack's sheets must load";
    }

    // The cached frame of that name, or null (without the cache's complaint).
    static engine::SpriteFrame* frame(const std::string& name) {
        auto* cache = engine::SpriteFrameCache::getInstance();
        return cache->hasSpriteFrame(name) ? cache->getSpriteFrameByName(name) : nullptr;
    }

private:
    static inline bool sheetsLoaded_ = false;
};

} // namespace tolvane::test
