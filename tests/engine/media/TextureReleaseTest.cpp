// Pictures no scene uses are let go when the running scene changes; a sheet's picture, held by
// its frames, and the pictures of scenes still on the stack stay.
#include "engine/core/AutoreleasePool.h"
#include "engine/media/SpriteFrame.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/media/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionSlideInR.h"
#include "tests/support/HeadlessTest.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstring>
#include <string>
#include <vector>

namespace tolvane::test {
namespace {

using engine::Scene;
using engine::Sprite;
using engine::TextureCache;

// Every pixel of a picture, row by row, to compare a texture decoded again with the first.
std::vector<uint32_t> pixelsOf(engine::Texture2D* texture) {
    std::vector<uint32_t> out;
    SDL_Surface* s = texture->getSurface();
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                            y * s->pitch);
        out.insert(out.end(), row, row + s->w);
    }
    return out;
}

class TextureReleaseTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // A picture with some structure, so a wrong reload would show.
        for (const char* name : {"a.png", "b.png", "sheet.png"}) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 6, 4, 32, SDL_PIXELFORMAT_ARGB8888);
            for (int y = 0; y < s->h; ++y) {
                auto* row =
                    reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
                for (int x = 0; x < s->w; ++x) {
                    row[x] = 0xff000000u | static_cast<uint32_t>(name[0] << 16) |
                             static_cast<uint32_t>(x * 40 << 8) | static_cast<uint32_t>(y * 60);
                }
            }
            IMG_SavePNG(s, file(name).c_str());
            SDL_FreeSurface(s);
        }
    }
    void TearDown() override {
        HeadlessTest::TearDown();
        engine::SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
        engine::AutoreleasePool::current()->clear();
    }

    std::string file(const std::string& name) const { return writablePath() + "/" + name; }
    bool cached(const std::string& name) const {
        return TextureCache::getInstance()->getTextureForKey(file(name)) != nullptr;
    }
    // A scene showing the pictures of these files.
    Scene* sceneWith(const std::vector<std::string>& names) const {
        Scene* scene = Scene::create();
        for (const std::string& name : names) {
            scene->addChild(Sprite::create(file(name)));
        }
        return scene;
    }
};

TEST_F(TextureReleaseTest, ASceneChangeLetsGoOfWhatNoSceneUsesAndKeepsTheRest) {
    // The sheet is held by its frame, as the game's shared sheets are by theirs.
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(
        engine::SpriteFrame::create(file("sheet.png"), engine::Rect(0, 0, 3, 2)), "frame");
    runScene(sceneWith({"a.png", "b.png"}));
    ASSERT_TRUE(cached("a.png") && cached("b.png") && cached("sheet.png"));

    runScene(sceneWith({"b.png"}));
    EXPECT_FALSE(cached("a.png"));
    EXPECT_TRUE(cached("b.png"));
    EXPECT_TRUE(cached("sheet.png"));

    // A scene pushed over another keeps the one below whole; popping it lets its own go.
    director()->pushScene(sceneWith({"a.png"}));
    step();
    EXPECT_TRUE(cached("a.png"));
    EXPECT_TRUE(cached("b.png"));
    director()->popScene();
    step();
    EXPECT_FALSE(cached("a.png"));
    EXPECT_TRUE(cached("b.png"));
    EXPECT_TRUE(cached("sheet.png"));
}

TEST_F(TextureReleaseTest, BothScenesKeepTheirPicturesUntilTheTransitionHandsOver) {
    runScene(sceneWith({"a.png"}));
    director()->replaceScene(engine::TransitionSlideInR::create(0.5f, sceneWith({"b.png"})));
    step(3);
    EXPECT_TRUE(cached("a.png"));
    EXPECT_TRUE(cached("b.png"));
    ASSERT_TRUE(stepUntilNoTransition());
    step();
    EXPECT_FALSE(cached("a.png"));
    EXPECT_TRUE(cached("b.png"));
}

TEST_F(TextureReleaseTest, APictureLetGoIsDecodedAgainTheSameWhenNextShown) {
    runScene(sceneWith({"a.png"}));
    const std::vector<uint32_t> first =
        pixelsOf(TextureCache::getInstance()->getTextureForKey(file("a.png")));
    runScene(sceneWith({"b.png"}));
    ASSERT_FALSE(cached("a.png"));

    runScene(sceneWith({"a.png"}));
    engine::Texture2D* again = TextureCache::getInstance()->getTextureForKey(file("a.png"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getPixelsWide(), 6);
    EXPECT_EQ(again->getPixelsHigh(), 4);
    EXPECT_EQ(pixelsOf(again), first);
    auto* sprite = dynamic_cast<Sprite*>(runningScene()->getChildren().front());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture(), again);
}

} // namespace
} // namespace tolvane::test
