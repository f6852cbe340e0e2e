/*
 * Paints small test textures, draws node trees into an offscreen renderer and checks the pixels
 * that come out. A test builds its scene from the textures, draws it with one frame and reads the
 * finished renderer back, either at chosen points or as a whole against a stored PNG. Both checks
 * measure colour by the same per-channel distance and return gtest results that carry their own
 * failure text. Nodes are placed with y up, while pixels are read with y down from the top row.
 * The fixture empties the shared pool and caches after each test.
 */
#pragma once

#include "engine/core/AutoreleasePool.h"
#include "engine/media/FontCache.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/media/Texture2D.h"
#include "engine/media/TextureCache.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/scene/Node.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace tolvane::test {

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;

inline const char* kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
inline const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const char* kAmiri = "/usr/share/fonts/opentype/fonts-hosny-amiri/Amiri-Regular.ttf";

// A texture painted pixel by pixel (0xAARRGGBB, y down), nearest filtering.
inline engine::Texture2D* makeTexture(int w, int h, const std::function<uint32_t(int, int)>& px) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y) {
        // The pitch counts bytes and may exceed w * 4 when rows are padded, so the step to row y
        // is made on a byte pointer before the cast to pixels.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            row[x] = px(x, y);
        }
    }
    engine::Texture2D* texture = engine::Texture2D::createWithSurface(s);
    // Keeps texel edges hard when scaled, so a sample near an edge is not a blend; a test that
    // wants blending sets its own filter afterwards.
    texture->setFilter(engine::Texture2D::Filter::Nearest);
    return texture;
}

// 8 x 8: red top-left, green top-right, blue bottom-left, white bottom-right.
inline engine::Texture2D* makeQuadrantTexture() {
    return makeTexture(8, 8, [](int x, int y) {
        if (y < 4) {
            return x < 4 ? kRed : kGreen;
        }
        return x < 4 ? kBlue : kWhite;
    });
}

inline std::unique_ptr<engine::OffscreenRenderer>
renderScene(engine::Node* root, int w, int h, engine::Color4B clear = {0, 0, 0, 255}) {
    auto renderer = engine::OffscreenRenderer::create(w, h);
    renderer->beginFrame(clear);
    root->visit(*renderer, engine::AffineTransform::IDENTITY, engine::DrawState{});
    renderer->endFrame();
    return renderer;
}

// The largest difference in any one channel, alpha included: 0xFF800000 against 0xFFFF0000 gives
// 127, from red alone.
inline int channelDistance(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // Both bytes become int before the subtraction, as an unsigned difference would wrap below
        // zero.
        int d =
            std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
        worst = std::max(worst, d);
    }
    return worst;
}

inline ::testing::AssertionResult pixelNear(const engine::OffscreenRenderer& r, int x, int y,
                                            uint32_t expected, int tolerance = 8) {
    uint32_t got = r.readPixel(x, y);
    if (channelDistance(got, expected) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    char text[96];
    std::snprintf(text, sizeof text, "pixel (%d,%d) is %08X, expected %08X", x, y, got, expected);
    return ::testing::AssertionFailure() << text;
}

// Compares the output with expected/<name>.png: at most `maxOff` of the pixels may differ by
// more than `tolerance` in any channel. TOLVANE_UPDATE_PICTURES=1 writes the picture instead.
inline ::testing::AssertionResult matchesExpected(const engine::OffscreenRenderer& r,
                                                  const std::string& name, int tolerance = 24,
                                                  double maxOff = 0.005) {
    std::string path = std::string(TOLVANE_RENDER_EXPECTED_DIR) + "/" + name + ".png";
    // The variable's presence is what counts, so even a value of 0 rewrites the picture and passes
    // without comparing.
    if (std::getenv("TOLVANE_UPDATE_PICTURES")) {
        IMG_SavePNG(r.getSurface(), path.c_str());
        return ::testing::AssertionSuccess() << "rewrote " << path;
    }
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        return ::testing::AssertionFailure() << "no expected picture " << path;
    }
    // A PNG may load in another pixel layout; the loop below reads 32-bit ARGB values.
    SDL_Surface* expected = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    const SDL_Surface* actual = r.getSurface();
    // Must come before the loop, which indexes the expected picture by the actual one's size.
    if (expected->w != actual->w || expected->h != actual->h) {
        SDL_FreeSurface(expected);
        return ::testing::AssertionFailure() << name << ": size differs";
    }
    long off = 0;
    int worst = 0;
    for (int y = 0; y < actual->h; ++y) {
        for (int x = 0; x < actual->w; ++x) {
            uint32_t e = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(expected->pixels) + y * expected->pitch)[x];
            int d = channelDistance(r.readPixel(x, y), e);
            worst = std::max(worst, d);
            if (d > tolerance) {
                ++off;
            }
        }
    }
    SDL_FreeSurface(expected);
    // For a 96 x 64 output, 6144 pixels, the default limit lets 30 differ and fails at 31.
    double share = static_cast<double>(off) / (actual->w * actual->h);
    if (share > maxOff) {
        std::string out = std::string(::testing::TempDir()) + name + "-actual.png";
        IMG_SavePNG(r.getSurface(), out.c_str());
        return ::testing::AssertionFailure() << name << ": " << off << " pixels differ (worst "
                                             << worst << "); actual written to " << out;
    }
    return ::testing::AssertionSuccess();
}

// Frees every cache and pooled object between tests, so none sees another's frames.
class PictureTest : public ::testing::Test {
protected:
    // Runs after the test body, so its local renderers are already gone. The pool is cleared first
    // to drop pooled references before the caches go, and again for anything their destruction
    // puts into it.
    void TearDown() override {
        engine::AutoreleasePool::current()->clear();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::FontCache::destroyInstance();
        engine::AutoreleasePool::current()->clear();
    }
};

} // namespace tolvane::test
