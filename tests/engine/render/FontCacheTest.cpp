// Only the most recently used fonts stay open: shrink-to-fit tries many sizes, and every
// open font holds a face and its glyphs.
#include "engine/media/FontCache.h"

#include "engine/media/FontRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::FontCache;

class FontCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = FontCache::systemFallback(false);
        ASSERT_FALSE(font.empty());
    }
    void TearDown() override { FontCache::destroyInstance(); }
    std::string font;
};

std::vector<uint8_t> bytesOf(const SDL_Surface* s) {
    std::vector<uint8_t> out;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        out.insert(out.end(), row, row + s->w * s->format->BytesPerPixel);
    }
    return out;
}

TEST_F(FontCacheTest, TheOpenFontsStayWithinTheLimitAndARecentlyUsedOneStaysOpen) {
    FontCache* cache = FontCache::getInstance();
    TTF_Font* kept = cache->getFont(font, 20, 0);
    ASSERT_NE(kept, nullptr);
    for (int size = 30; size < 30 + 3 * static_cast<int>(FontCache::kMaxOpenFonts); ++size) {
        ASSERT_NE(cache->getFont(font, size, 0), nullptr);
        EXPECT_LE(cache->getOpenFontCount(), FontCache::kMaxOpenFonts);
        // Asked for again between the others, it is never the least recently used.
        ASSERT_EQ(cache->getFont(font, 20, 0), kept);
    }
    EXPECT_EQ(cache->getOpenFontCount(), FontCache::kMaxOpenFonts);
    // Still the open font (a closed one would be a use after free here).
    EXPECT_GT(TTF_FontHeight(kept), 0);
}

TEST_F(FontCacheTest, AShrunkOutlinedTextDrawsTheSameAfterItsFontsWereClosed) {
    engine::TextStyle style;
    style.fontFile = font;
    style.fontSize = 60;
    style.outlineSize = 2;
    style.dimensions = engine::Size(120, 40);
    style.shrinkToFit = true;
    const engine::TextLayout layout = engine::FontRenderer::layout("Options and more", style);
    ASSERT_TRUE(layout.ok);
    ASSERT_LT(layout.fontSize, 60);
    const auto first = engine::FontRenderer::render(layout, style);
    ASSERT_NE(first.surface, nullptr);

    for (int size = 100; size < 100 + 2 * static_cast<int>(FontCache::kMaxOpenFonts); ++size) {
        FontCache::getInstance()->getFont(font, size, 0);
    }
    const auto again = engine::FontRenderer::render(
        engine::FontRenderer::layout("Options and more", style), style);
    ASSERT_NE(again.surface, nullptr);
    EXPECT_EQ(again.surface->w, first.surface->w);
    EXPECT_EQ(again.surface->h, first.surface->h);
    EXPECT_EQ(bytesOf(again.surface.get()), bytesOf(first.surface.get()));
}

} // namespace
