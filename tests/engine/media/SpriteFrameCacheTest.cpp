/*
 * Checks the path from a sheet file and its picture to named frames, and from there to sprites,
 * along with the texture cache underneath. Tests write their files into the fixture's folder, load
 * them through the shared cache instances and look at the frames, textures and log lines that
 * result. A load that fails must leave no frames behind, while a frame that does not fit its
 * texture is dropped alone. LogCapture is created just before the calls whose log lines matter, so
 * earlier lines stay out of the counts.
 */
#include "MediaFixture.h"
#include "engine/scene/Sprite.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace tolvane::test;

namespace {

class SpriteFrameCacheTest : public MediaTest {
protected:
    // Builds a format 3 sheet with a turned, trimmed hero.png and a plain coin.png. With the
    // default rectangle the hero is 30 x 20 upright but covers 20 x 30 texels, from (2, 4) to (22,
    // 34); the coin covers (40, 0) to (56, 16). The tests choose their picture sizes around these
    // limits.
    std::string sheetXml(const std::string& texture,
                         const std::string& frameRect = "{{2,4},{30,20}}") {
        return "<plist><dict><key>frames</key><dict>"
               "<key>hero.png</key><dict><key>textureRect</key><string>" +
               frameRect +
               "</string><key>spriteOffset</key><string>{-3,5}</string>"
               "<key>textureRotated</key><true/><key>spriteSourceSize</key>"
               "<string>{48,52}</string></dict>"
               "<key>coin.png</key><dict><key>textureRect</key><string>{{40,0},{16,16}}</string>"
               "<key>spriteOffset</key><string>{0,0}</string><key>textureRotated</key><false/>"
               "<key>spriteSourceSize</key><string>{16,16}</string></dict>"
               "</dict><key>metadata</key><dict><key>format</key><integer>3</integer>"
               "<key>textureFileName</key><string>" +
               texture + "</string></dict></dict></plist>";
    }
};

// The sheet names its picture without a folder, so the load works only if the name is looked up
// beside the sheet. The trimmed rectangle is the centred one plus the offset: x is (48 - 30) / 2 -
// 3 = 6 and y is (52 - 20) / 2 + 5 = 21.
TEST_F(SpriteFrameCacheTest, LoadsASheetWithTheTextureItNames) {
    writePng("sheet.png", 64, 64, 0xFFFF0000);
    writeText("sheet.plist", sheetXml("sheet.png"));
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile(path("sheet.plist")));
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded(path("sheet.plist")));

    SpriteFrame* hero = cache->getSpriteFrameByName("hero.png");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->getRect(), Rect(2, 4, 30, 20));
    EXPECT_TRUE(hero->isRotated());
    EXPECT_EQ(hero->getOffset(), Vec2(-3, 5));
    EXPECT_EQ(hero->getOriginalSize(), Size(48, 52));
    // Trimmed 30 x 20 inside 48 x 52, centre moved by (-3, 5): physics shapes go here.
    EXPECT_EQ(hero->getTrimmedRectInOriginal(), Rect(6, 21, 30, 20));
    ASSERT_NE(hero->getTexture(), nullptr);
    EXPECT_EQ(hero->getTexture()->getPixelsWide(), 64);

    Sprite* sprite = Sprite::createWithSpriteFrameName("hero.png");
    ASSERT_NE(sprite, nullptr);
    // A sprite takes the untrimmed size, not the 30 x 20 of the frame's rectangle, so trimming a
    // picture does not change the layout. Changing the frame changes the size with it.
    EXPECT_EQ(sprite->getContentSize(), Size(48, 52));
    EXPECT_EQ(sprite->getSpriteFrame(), hero);
    sprite->setSpriteFrame("coin.png");
    EXPECT_EQ(sprite->getContentSize(), Size(16, 16));
    EXPECT_TRUE(sprite->isFrameDisplayed(cache->getSpriteFrameByName("coin.png")));
}

TEST_F(SpriteFrameCacheTest, ASheetLoadedAgainIsNotReadAgain) {
    writePng("sheet.png", 64, 64, 0xFFFF0000);
    writeText("sheet.plist", sheetXml("sheet.png"));
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile(path("sheet.plist")));
    SpriteFrame* first = cache->getSpriteFrameByName("coin.png");
    // Overwriting the file shows whether it is read: the second load can succeed only from what
    // the cache remembers. Removing the frames must also forget that the sheet was loaded, so the
    // third call meets the garbage and fails.
    writeText("sheet.plist", "garbage now");
    EXPECT_TRUE(cache->addSpriteFramesWithFile(path("sheet.plist")));
    EXPECT_EQ(cache->getSpriteFrameByName("coin.png"), first) << "the same frame object";
    cache->removeSpriteFrames();
    LogCapture logs;
    EXPECT_FALSE(cache->addSpriteFramesWithFile(path("sheet.plist"))) << "read again once removed";
}

// The sheet names a picture that does not exist, so success proves that the given one was used,
// and the width of 128 confirms it. The coin is the frame to ask for: it fits in 128 x 32, while
// the hero would reach down to 34.
TEST_F(SpriteFrameCacheTest, AGivenTextureFileWinsOverTheSheetsOwn) {
    writePng("other.png", 128, 32, 0xFF00FF00);
    writeText("sheet.plist", sheetXml("absent.png"));
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(path("sheet.plist"),
                                                                         path("other.png")));
    EXPECT_EQ(SpriteFrameCache::getInstance()
                  ->getSpriteFrameByName("coin.png")
                  ->getTexture()
                  ->getPixelsWide(),
              128);
}

TEST_F(SpriteFrameCacheTest, FailuresLogTheFileAndTheReasonAndAddNothing) {
    writePng("sheet.png", 64, 64, 0xFFFF0000);
    writeText("broken.plist", "<plist><dict><key>frames</key><dict><key>a.png</key>");
    writeText("notexture.plist", sheetXml("gone.png"));
    struct Case {
        const char* file;
        const char* reason;
    } cases[] = {
        {"broken.plist", "not XML"}, {"notexture.plist", "gone.png"}, {"missing.plist", "missing"}};
    // The cases share one cache, so the count of 0 after each also shows that no earlier failure
    // left frames behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        LogCapture logs;
        EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(path(c.file)));
        // The sheet's own line names the sheet and the reason (the texture cache may add its
        // own line about the image).
        bool named = false;
        for (const std::string& line : logs.lines()) {
            // The file and the reason must stand in the same line; finding them in two separate
            // lines is not enough.
            named |=
                line.find(c.file) != std::string::npos && line.find(c.reason) != std::string::npos;
        }
        EXPECT_TRUE(named);
        EXPECT_LE(logs.lines().size(), 2u);
        EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameCount(), 0u);
    }
}

TEST_F(SpriteFrameCacheTest, FramesOutsideTheTextureAreSkipped) {
    writePng("small.png", 32, 32, 0xFFFF0000);
    // The turned frame covers 20 x 30 texels from (2, 4): past the bottom of a 32 x 32 image.
    writeText("sheet.plist", sheetXml("small.png"));
    // Both frames are dropped, yet the load counts as a success and a single line reports them
    // together.
    LogCapture logs;
    EXPECT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(path("sheet.plist")));
    EXPECT_FALSE(SpriteFrameCache::getInstance()->hasSpriteFrame("hero.png"));
    EXPECT_FALSE(SpriteFrameCache::getInstance()->hasSpriteFrame("coin.png")) << "x 40 > 32";
    EXPECT_EQ(logs.count("outside"), 1u);
}

TEST_F(SpriteFrameCacheTest, UnknownNameLogsOneLineAndGivesNull) {
    LogCapture logs;
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("nope.png"), nullptr);
    EXPECT_EQ(logs.lines().size(), 1u);
    EXPECT_EQ(logs.count("nope.png"), 1u);
}

TEST_F(SpriteFrameCacheTest, TexturesDecodePngAndWebpOnce) {
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* png = cache->addImage(writePng("a.png", 5, 3, 0xFF102030));
    Texture2D* webp = cache->addImage(writeWebp("b.webp", 7, 2, 10, 20, 30, 255));
    ASSERT_NE(png, nullptr);
    ASSERT_NE(webp, nullptr);
    EXPECT_EQ(png->getContentSize(), Size(5, 3));
    EXPECT_EQ(webp->getContentSize(), Size(7, 2));
    // The same path gives back the same object, not a second decoding.
    EXPECT_EQ(cache->addImage(path("a.png")), png);
    const auto* pixels = static_cast<const uint32_t*>(webp->getSurface()->pixels);
    // 10, 20, 30 with alpha 255 are 0A, 14, 1E and FF in hex, read here as one ARGB value.
    EXPECT_EQ(pixels[0], 0xFF0A141Eu);

    LogCapture logs;
    writeText("junk.png", "not an image at all");
    EXPECT_EQ(cache->addImage(path("junk.png")), nullptr);
    EXPECT_EQ(cache->addImage(path("none.webp")), nullptr);
    EXPECT_EQ(logs.count("junk.png"), 1u);
    EXPECT_EQ(logs.count("none.webp"), 1u);
}

// The failure of the texture has to travel up as a null sprite. At least one line must name the
// file; more are allowed.
TEST_F(SpriteFrameCacheTest, SpriteFromAMissingFileIsNull) {
    LogCapture logs;
    EXPECT_EQ(Sprite::create(path("nothing.png")), nullptr);
    EXPECT_GE(logs.count("nothing.png"), 1u);
}

} // namespace
