#include "MediaFixture.h"
#include "engine/media/Texture2D.h"
#include "engine/system/FileUtils.h"
#include "tests/support/LogCapture.h"

#include <cstring>
#include <filesystem>

namespace tolvane::test {
namespace {

using TextureCacheBackgroundTest = MediaTest;

// Size and pixel format are compared first, so that equal bytes mean equal colours. Rows are then
// compared one at a time, because the pitch may include padding whose content is undefined. The
// width times 4 requires formats with four bytes per pixel.
bool samePixels(engine::Texture2D* a, engine::Texture2D* b) {
    SDL_Surface* sa = a->getSurface();
    SDL_Surface* sb = b->getSurface();
    if (sa->w != sb->w || sa->h != sb->h || sa->format->format != sb->format->format) {
        return false;
    }
    for (int y = 0; y < sa->h; ++y) {
        const auto* ra = static_cast<const uint8_t*>(sa->pixels) + y * sa->pitch;
        const auto* rb = static_cast<const uint8_t*>(sb->pixels) + y * sb->pitch;
        if (std::memcmp(ra, rb, static_cast<size_t>(sa->w) * 4) != 0) {
            return false;
        }
    }
    return true;
}

TEST_F(TextureCacheBackgroundTest, ADecodedImageIsTheSameTextureAddImageWouldMake) {
    const std::string webp = writeWebp("a.webp", 33, 17, 10, 200, 30, 128);
    const std::string png = writePng("b.png", 8, 9, 0xff112233);
    auto* cache = engine::TextureCache::getInstance();
    cache->decodeInBackground({webp, png});
    EXPECT_EQ(cache->getDecodingCount(), 2u);
    // A name given twice, or already decoding, starts nothing more.
    cache->decodeInBackground({webp});
    EXPECT_EQ(cache->getDecodingCount(), 2u);

    // Taking a picture lowers the count from 2 to 1, whatever the worker's progress. The RefPtr
    // keeps the texture alive for the comparison further down.
    engine::RefPtr<engine::Texture2D> early(cache->addImage(webp));
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(cache->getDecodingCount(), 1u);
    EXPECT_EQ(cache->addImage(webp), early.get()); // cached as usual
    EXPECT_NE(cache->addImage(png), nullptr);
    EXPECT_EQ(cache->getDecodingCount(), 0u);
    EXPECT_TRUE(cache->isBackgroundDecodingDone());

    // Decoded directly from the file's bytes, past the cache, to have an independent picture to
    // compare with. The alpha of 128 makes the check cover translucent pixels too.
    engine::RefPtr<engine::Texture2D> plain(engine::Texture2D::createWithImageData(
        engine::FileUtils::getInstance()->getDataFromFile(webp), "plain"));
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(samePixels(early.get(), plain.get()));
    EXPECT_EQ(early->isOpaque(), plain->isOpaque());
    EXPECT_EQ(early->getContentSize(), plain->getContentSize());
}

// A scene change drops the textures nothing uses; a head start nobody has taken yet is kept.
TEST_F(TextureCacheBackgroundTest, AnUntakenHeadStartOutlivesTheDropOfUnusedTextures) {
    auto* cache = engine::TextureCache::getInstance();
    const std::string sheet = writePng("sheet.png", 16, 16, 0xff00ff00);
    cache->decodeInBackground({sheet});
    engine::Texture2D* started = cache->getTextureForKey(sheet);
    ASSERT_NE(started, nullptr);
    engine::AutoreleasePool::current()->clear(); // as the director does before it drops them
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureForKey(sheet), started);
    EXPECT_EQ(cache->addImage(sheet), started); // taken
    engine::AutoreleasePool::current()->clear();
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureForKey(sheet), nullptr);
}

TEST_F(TextureCacheBackgroundTest, ACorruptImageIsLoggedWhenTakenAndNotCached) {
    writeText("bad.png", "not a picture at all");
    auto* cache = engine::TextureCache::getInstance();
    cache->decodeInBackground({path("bad.png")});
    // Created after the decoding was requested: the one expected line has to come when the picture
    // is taken. The failed decoding is used up by that call, so the count drops to 0.
    LogCapture log;
    EXPECT_EQ(cache->addImage(path("bad.png")), nullptr);
    EXPECT_EQ(log.count("bad.png"), 1u);
    EXPECT_EQ(cache->getDecodingCount(), 0u);
    // A good picture in its place is found later, as without the head start.
    writePng("bad.png", 4, 4, 0xffffffff);
    EXPECT_NE(cache->addImage(path("bad.png")), nullptr);
}

// A header that reads well gives a texture at once; pixels that cannot be decoded are said
// when first needed, draw nothing, and the file is looked at again by the next addImage.
TEST_F(TextureCacheBackgroundTest, UndecodablePixelsAreLoggedWhenNeededAndNotKept) {
    const std::string file = writePng("cut.png", 64, 64, 0xff00ff00);
    std::filesystem::resize_file(file, 60); // the header and a piece of the pixels
    auto* cache = engine::TextureCache::getInstance();
    engine::RefPtr<engine::Texture2D> cut(cache->addImage(file));
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->getContentSize(), engine::Size(64, 64));
    LogCapture log;
    EXPECT_EQ(cut->getSurface(), nullptr);
    EXPECT_TRUE(cut->hasFailed());
    EXPECT_EQ(log.count("cut.png"), 1u);
    EXPECT_EQ(cut->getSurface(), nullptr);
    EXPECT_EQ(log.count("cut.png"), 1u); // said once

    writePng("cut.png", 8, 8, 0xffffffff);
    engine::Texture2D* fresh = cache->addImage(file);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, cut.get());
    ASSERT_NE(fresh->getSurface(), nullptr);
    EXPECT_EQ(fresh->getSurface()->w, 8);
}

TEST_F(TextureCacheBackgroundTest, AnUntakenDecodingIsFreedWithTheCache) {
    auto* cache = engine::TextureCache::getInstance();
    cache->decodeInBackground({writePng("c.png", 64, 64, 0xff00ff00)});
    engine::TextureCache::destroyInstance(); // waits for the worker; LeakSanitizer checks the rest
    EXPECT_EQ(engine::TextureCache::getInstance()->getDecodingCount(), 0u);
}

} // namespace
} // namespace tolvane::test
