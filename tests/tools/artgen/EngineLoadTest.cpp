// The eight sheets read through the engine's frame cache, as the main menu loads them: every
// listed frame is there, with its size and offset, and shows some picture.
#include "AssetNames.h"
#include "PackIndex.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/media/Texture2D.h"
#include "engine/media/TextureCache.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <tuple>

namespace artgen {
namespace {

// Loads main-0.plist to main-7.plist into the shared frame cache before each test and destroys the
// frame and texture caches after it, so no test sees frames left by another.
class EngineLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        cache_ = engine::SpriteFrameCache::getInstance();
        for (int i = 0; i < 8; ++i) {
            std::string plist = "main-" + std::to_string(i) + ".plist";
            // A failed assertion in SetUp makes gtest skip the test body, so the tests can count
            // on all eight sheets being loaded.
            ASSERT_TRUE(cache_->addSpriteFramesWithFile(plist)) << plist;
        }
    }
    void TearDown() override {
        // The pool is cleared while the caches still exist, and again after they are destroyed in
        // case that autoreleased anything.
        engine::AutoreleasePool::current()->clear();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::AutoreleasePool::current()->clear();
    }
    engine::SpriteFrameCache* cache_ = nullptr;
};

TEST_F(EngineLoadTest, EveryListedFrameIsInTheFrameCache) {
    // Missing names are gathered into one string, so a single failure lists them all instead of
    // stopping at the first.
    std::string missing;
    for (const std::string& n : namesOfKind(AssetKind::Frame)) {
        if (!cache_->hasSpriteFrame(n)) {
            missing += " " + n;
        }
    }
    EXPECT_EQ(missing, "");
}

TEST_F(EngineLoadTest, FramesKeepTheSizesAndOffsetsTheBodiesAreMadeFrom) {
    struct Case {
        const char* name;
        float w, h;
    };
    // Frame sizes the level's body formulas were worked out for (README.md).
    const Case cases[] = {{"tolvane_walk_01.png", 128, 160},
                          {"frog_walk_01.png", 90, 80},
                          {"harrek_stand_01.png", 200, 320},
                          {"platform_on.png", 94, 58},
                          {"pipe.png", 137, 14},
                          {"flag_stand_01.png", 100, 184},
                          {"spikes_stand_37.png", 160, 104},
                          {"tapis_sx_01.png", 160, 160},
                          {"hole.png", 160, 94}};
    for (const Case& c : cases) {
        engine::SpriteFrame* f = cache_->getSpriteFrameByName(c.name);
        // The assertion ends the test on a null frame, before the lines below dereference it.
        ASSERT_NE(f, nullptr) << c.name;
        // The original size is the frame's size before trimming. Together with a zero offset it
        // means that the picture sits centred in that frame: tolvane_walk_01.png must report 128
        // by 160 and an offset of (0, 0).
        EXPECT_FLOAT_EQ(f->getOriginalSize().width, c.w) << c.name;
        EXPECT_FLOAT_EQ(f->getOriginalSize().height, c.h) << c.name;
        EXPECT_FLOAT_EQ(f->getOffset().x, 0) << c.name;
        EXPECT_FLOAT_EQ(f->getOffset().y, 0) << c.name;
    }
}

TEST_F(EngineLoadTest, EveryFrameShowsSomePicture) {
    std::set<std::tuple<engine::Texture2D*, int, int, int, int>> seen;
    std::string blank;
    for (const std::string& n : namesOfKind(AssetKind::Frame)) {
        engine::SpriteFrame* f = cache_->getSpriteFrameByName(n);
        ASSERT_NE(f, nullptr) << n;
        ASSERT_NE(f->getTexture(), nullptr) << n;
        SDL_Surface* s = f->getTexture()->getSurface();
        ASSERT_NE(s, nullptr) << n;
        const engine::Rect& r = f->getRect();
        // Frames may share one picture, so the key is the texture plus the rectangle, and a
        // repeated key is not scanned again. If a shared picture is blank, only the first name
        // that uses it is reported.
        auto key = std::make_tuple(f->getTexture(), int(r.origin.x), int(r.origin.y),
                                   int(r.size.width), int(r.size.height));
        if (!seen.insert(key).second) {
            continue;
        }
        bool any = false;
        // The rectangle is in texture pixels, with its right and bottom edges excluded. The inner
        // break leaves only the current row; the test of any in this condition ends the scan.
        for (int y = int(r.origin.y); y < int(r.getMaxY()) && !any; ++y) {
            // pitch is the row length in bytes and may include padding, so the row offset is added
            // to a byte pointer before the cast to 32-bit pixels.
            const auto* row = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
            for (int x = int(r.origin.x); x < int(r.getMaxX()); ++x) {
                // The top byte is read as alpha, and any value above zero counts as visible:
                // 0x01ffffff passes, while 0x00ffffff does not, whatever its colour.
                if ((row[x] >> 24) != 0) {
                    any = true;
                    break;
                }
            }
        }
        if (!any) {
            blank += " " + n;
        }
    }
    EXPECT_EQ(blank, "") << "frames with nothing visible";
}

} // namespace
} // namespace artgen
