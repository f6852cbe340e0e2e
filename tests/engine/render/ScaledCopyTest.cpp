// The software renderer draws scaled pictures from copies resampled once to their drawn size.
// The copies must show what scaling the picture each frame shows, follow the texture's pixels,
// and stay within their memory.
#include "PictureSupport.h"
#include "engine/render/ScaledCopyCache.h"
#include "engine/scene/ClippingRectangleNode.h"
#include "engine/scene/Sprite.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>

using namespace engine;
using namespace tolvane::test;

namespace {

uint32_t argb(int a, int r, int g, int b) {
    return (static_cast<uint32_t>(a & 0xFF) << 24) | (static_cast<uint32_t>(r & 0xFF) << 16) |
           (static_cast<uint32_t>(g & 0xFF) << 8) | static_cast<uint32_t>(b & 0xFF);
}

// 48 x 32: clear rows, rows of half-clear texels, then an opaque body whose colour changes
// from texel to texel, so that a copy cut or resampled off by a texel shows.
Texture2D* patterned(Texture2D::Filter filter) {
    Texture2D* t = makeTexture(48, 32, [](int x, int y) {
        if (y < 4) {
            return 0u;
        }
        if (y < 8) {
            return argb(x * 5, 200, 40, 40);
        }
        return argb(255, x * 37, y * 23, x * y * 7);
    });
    t->setFilter(filter);
    return t;
}

Sprite* place(Node* root, Texture2D* texture, float x, float y, float scale) {
    Sprite* s = Sprite::createWithTexture(texture);
    s->setAnchorPoint(Vec2::ZERO);
    s->setPosition(x, y);
    s->setScale(scale);
    root->addChild(s);
    return s;
}

struct CopyCase {
    const char* name;
    int outW, outH;
    Rect view; // of the world, onto the output
    // Cut from the same source rectangle as SDL cuts it, a copy matches SDL's own scaling to
    // this much in any channel (SDL's blend of a nearest-scaled picture rounds apart by 2).
    int tolerance;
    std::function<void(Node*)> build;
};

void PrintTo(const CopyCase& c, std::ostream* os) {
    *os << c.name;
}

const CopyCase kCases[] = {
    {"linear picture at 1080 lines", 162, 108, Rect(0, 0, 96, 64), 0,
     [](Node* root) { place(root, patterned(Texture2D::Filter::Linear), 7.3f, 9.1f, 1.0f); }},
    {"nearest picture scaled up", 200, 120, Rect(0, 0, 200, 120), 2,
     [](Node* root) { place(root, patterned(Texture2D::Filter::Nearest), 10, 6, 2.5f); }},
    {"picture scaled down, a window smaller than the design", 96, 64, Rect(0, 0, 160, 106.67f), 0,
     [](Node* root) { place(root, patterned(Texture2D::Filter::Linear), 20, 20, 1.5f); }},
    {"faded and tinted", 162, 108, Rect(0, 0, 96, 64), 0,
     [](Node* root) {
         Sprite* s = place(root, patterned(Texture2D::Filter::Linear), 7, 9, 1.0f);
         s->setOpacity(150);
         s->setColor(Color3B(255, 160, 60));
     }},
    {"half past the output's edges", 162, 108, Rect(0, 0, 96, 64), 0,
     [](Node* root) {
         place(root, patterned(Texture2D::Filter::Linear), -20, 40, 1.0f);
         place(root, patterned(Texture2D::Filter::Linear), 70, -14, 1.0f);
     }},
    {"mirrored both ways", 162, 108, Rect(0, 0, 96, 64), 0,
     [](Node* root) {
         Sprite* s = place(root, patterned(Texture2D::Filter::Linear), 7, 9, 1.0f);
         s->setFlippedX(true);
         s->setFlippedY(true);
     }},
};

class ScaledCopyPicture : public PictureTest, public ::testing::WithParamInterface<CopyCase> {
protected:
    std::unique_ptr<OffscreenRenderer> render(Node* root, bool copies) {
        const CopyCase& c = GetParam();
        auto r = OffscreenRenderer::create(c.outW, c.outH);
        r->setScaledCopies(copies);
        r->setView(c.view);
        r->beginFrame(Color4B(0, 0, 0, 255));
        root->visit(*r, AffineTransform::IDENTITY, DrawState{});
        r->endFrame();
        return r;
    }
};

TEST_P(ScaledCopyPicture, ShowsWhatScalingEachFrameShows) {
    const CopyCase& c = GetParam();
    Node* root = Node::create();
    c.build(root);
    auto scaledEachFrame = render(root, false);
    auto fromCopies = render(root, true);
    ASSERT_GT(fromCopies->getScaledCopies()->getCopyCount(), 0u) << "no copy was used";

    int differing = 0;
    int worst = 0;
    for (int y = 0; y < c.outH; ++y) {
        for (int x = 0; x < c.outW; ++x) {
            const int d =
                channelDistance(fromCopies->readPixel(x, y), scaledEachFrame->readPixel(x, y));
            worst = std::max(worst, d);
            differing += d > 0 ? 1 : 0;
        }
    }
    EXPECT_LE(worst, c.tolerance) << differing << " pixels differ";
}

INSTANTIATE_TEST_SUITE_P(Cases, ScaledCopyPicture, ::testing::ValuesIn(kCases));

} // namespace

class ScaledCopies : public PictureTest {
protected:
    // A texture of one colour drawn 4 times its size at the output's origin.
    static void drawScaled(OffscreenRenderer& r, Texture2D* texture) {
        r.beginFrame(Color4B(0, 0, 0, 255));
        const float w = static_cast<float>(texture->getPixelsWide());
        const float h = static_cast<float>(texture->getPixelsHigh());
        r.drawTexturedRect(texture, AffineTransform::scaling(4, 4), Rect(0, 0, w, h),
                           Rect(0, 0, w, h), false, false, false, Color4B(255, 255, 255, 255));
        r.endFrame();
    }
};

TEST_F(ScaledCopies, FollowTheTexturesPixelsAndGoWithIt) {
    auto r = OffscreenRenderer::create(40, 40);
    r->setView(Rect(0, 0, 40, 40));
    Texture2D* texture = makeTexture(8, 8, [](int, int) { return kRed; });
    drawScaled(*r, texture);
    EXPECT_TRUE(pixelNear(*r, 20, 20, kRed));
    EXPECT_EQ(r->getScaledCopies()->getCopyCount(), 1u);

    // As a label draws its new text into the same texture.
    SDL_Surface* blue = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(blue, nullptr, kBlue);
    texture->setSurface(blue);
    EXPECT_EQ(r->getScaledCopies()->getCopyCount(), 0u) << "the old pixels' copy is gone";
    drawScaled(*r, texture);
    EXPECT_TRUE(pixelNear(*r, 20, 20, kBlue)) << "drawn from a stale copy";

    AutoreleasePool::current()->clear(); // the texture's last owner lets go
    EXPECT_EQ(r->getScaledCopies()->getCopyCount(), 0u);
    EXPECT_EQ(r->getScaledCopies()->getBytes(), 0u);
}

// SDL scales a clipped picture from a source cut in proportion to the clip, which moves its
// texels; a copy is clipped whole pixel by whole pixel, as an unscaled picture is.
TEST_F(ScaledCopies, AClippedPictureShowsWhatItShowsUnclipped) {
    const Rect clip(20.4f, 15.2f, 30, 20);
    auto draw = [&](bool clipped) {
        auto r = OffscreenRenderer::create(162, 108);
        r->setView(Rect(0, 0, 96, 64));
        Node* root = Node::create();
        Node* parent = root;
        if (clipped) {
            parent = ClippingRectangleNode::create(clip);
            root->addChild(parent);
        }
        place(parent, patterned(Texture2D::Filter::Linear), 10, 10, 1.0f);
        r->beginFrame(Color4B(0, 0, 0, 255));
        root->visit(*r, AffineTransform::IDENTITY, DrawState{});
        r->endFrame();
        return r;
    };
    auto whole = draw(false);
    auto clipped = draw(true);
    // The clip in output pixels (1.6875 a point, y down), rounded as the renderer rounds it.
    constexpr float kScale = 108.0f / 64.0f;
    const long x0 = std::lround(clip.getMinX() * kScale), x1 = std::lround(clip.getMaxX() * kScale);
    const long y0 = std::lround(108 - clip.getMaxY() * kScale);
    const long y1 = std::lround(108 - clip.getMinY() * kScale);
    int inside = 0;
    for (int y = 0; y < 108; ++y) {
        for (int x = 0; x < 162; ++x) {
            const bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
            const uint32_t expected = in ? whole->readPixel(x, y) : kBlack;
            ASSERT_EQ(clipped->readPixel(x, y), expected) << x << "," << y;
            inside += in && expected != kBlack ? 1 : 0;
        }
    }
    EXPECT_GT(inside, 0);
}

// A repeated strip is cut from one copy of its texture whole, whatever part of it scrolls
// into view: every repeat in its place, no seam between the parts.
TEST_F(ScaledCopies, AScrolledRepeatedStripKeepsItsBandsInPlace) {
    // 64 x 16, four bands of 16 texels: red, green, blue, white.
    constexpr uint32_t kBands[4] = {kRed, kGreen, kBlue, kWhite};
    Texture2D* texture = makeTexture(64, 16, [&](int x, int) { return kBands[x / 16]; });
    texture->setTexParameters(
        {Texture2D::Filter::Linear, Texture2D::Wrap::Repeat, Texture2D::Wrap::Repeat});
    constexpr float kScale = 108.0f / 64.0f; // pixels a point
    constexpr float kOffset = -4.4f;         // the strip's first texel, scrolled
    constexpr float kLeft = 0.3f;
    constexpr float kWidth = 93.4f;
    auto r = OffscreenRenderer::create(162, 108);
    r->setView(Rect(0, 0, 96, 64));
    Node* root = Node::create();
    Sprite* s = Sprite::createWithTexture(texture);
    s->setAnchorPoint(Vec2::ZERO);
    // Parts of 4.4, 64 and 25 points.
    s->setTextureRect(Rect(kOffset, 0, kWidth, 16));
    s->setPosition(kLeft, 20.2f);
    root->addChild(s);
    r->beginFrame(Color4B(0, 0, 0, 255));
    root->visit(*r, AffineTransform::IDENTITY, DrawState{});
    r->endFrame();
    ASSERT_GT(r->getScaledCopies()->getCopyCount(), 0u) << "no copy was used";

    const int y = 108 - static_cast<int>(28.2f * kScale); // the strip's middle row
    int checked = 0;
    const int right = static_cast<int>((kLeft + kWidth) * kScale) - 2;
    for (int x = static_cast<int>(kLeft * kScale) + 2; x < right; ++x) {
        // The texel under the pixel's centre; pixels within a pixel of a band edge blend.
        const float texel = (static_cast<float>(x) + 0.5f) / kScale - kLeft + kOffset;
        const float within = texel - 64.0f * std::floor(texel / 64.0f);
        const float toEdge = std::fabs(within / 16.0f - std::round(within / 16.0f)) * 16.0f;
        if (toEdge * kScale < 1.5f) {
            continue;
        }
        SCOPED_TRACE(x);
        ASSERT_TRUE(pixelNear(*r, x, y, kBands[static_cast<int>(within) / 16], 8));
        ++checked;
    }
    EXPECT_GT(checked, 110);
}

// A resized window changes the scale between two frames, and back: each frame's copy is the
// one made for its own scale.
TEST_F(ScaledCopies, FollowTheScaleFromFrameToFrame) {
    Node* root = Node::create();
    place(root, patterned(Texture2D::Filter::Linear), 7.3f, 9.1f, 1.0f);
    auto frame = [&](OffscreenRenderer& r, const Rect& view) {
        r.setView(view);
        r.beginFrame(Color4B(0, 0, 0, 255));
        root->visit(r, AffineTransform::IDENTITY, DrawState{});
        r.endFrame();
    };
    auto fromCopies = OffscreenRenderer::create(162, 108);
    auto scaledEachFrame = OffscreenRenderer::create(162, 108);
    scaledEachFrame->setScaledCopies(false);
    const Rect views[] = {Rect(0, 0, 96, 64), Rect(0, 0, 120, 80), Rect(0, 0, 64, 42.67f),
                          Rect(0, 0, 96, 64)};
    for (const Rect& view : views) {
        SCOPED_TRACE(view.size.width);
        frame(*fromCopies, view);
        frame(*scaledEachFrame, view);
        int differing = 0;
        for (int y = 0; y < 108; ++y) {
            for (int x = 0; x < 162; ++x) {
                differing += fromCopies->readPixel(x, y) != scaledEachFrame->readPixel(x, y);
            }
        }
        EXPECT_EQ(differing, 0);
    }
    EXPECT_EQ(fromCopies->getScaledCopies()->getCopyCount(), 3u) << "one copy for each scale";
}

TEST_F(ScaledCopies, StayWithinTheirBudgetAndGoWhenUnused) {
    auto r = OffscreenRenderer::create(8, 8);
    Texture2D* texture = makeTexture(40, 40, [](int, int) { return kGreen; });
    constexpr size_t kBudget = 128 * 1024;
    ScaledCopyCache cache(r->getSdlRenderer(), kBudget);
    ScaledCopyCache::Request request;
    request.texture = texture;
    request.source = SDL_Rect{0, 0, 40, 40};
    // A picture zooming in: a new size every frame, up to 79 x 79 pixels (25 KB each).
    for (int size = 41; size < 80; ++size) {
        request.width = request.height = size;
        ASSERT_NE(cache.find(request), nullptr) << size;
        EXPECT_LE(cache.getBytes(), kBudget) << size;
        cache.endFrame();
    }
    EXPECT_LT(cache.getCopyCount(), 39u);
    request.width = request.height = 79;
    const ScaledCopyCache::Copy* last = cache.find(request);
    const size_t kept = cache.getCopyCount();
    EXPECT_EQ(cache.find(request), last) << "the latest copy was made again";
    EXPECT_EQ(cache.getCopyCount(), kept);

    request.width = request.height = 100; // 40 KB, past a quarter of the budget
    EXPECT_EQ(cache.find(request), nullptr);

    // Copies drawn in this frame are not pushed out by one more: it is scaled as before.
    cache.endFrame();
    int made = 0;
    for (int size = 76; size < 82; ++size) {
        request.width = request.height = size;
        made += cache.find(request) != nullptr ? 1 : 0;
        EXPECT_LE(cache.getBytes(), kBudget) << size;
    }
    EXPECT_EQ(made, 5) << "five copies of 23 to 26 KB fit in 128 KB, the sixth does not";
    cache.endFrame();

    // Only the copy drawn every frame lasts.
    request.width = request.height = 50;
    for (uint64_t frame = 0; frame <= ScaledCopyCache::kIdleFrames; ++frame) {
        ASSERT_NE(cache.find(request), nullptr);
        cache.endFrame();
    }
    EXPECT_EQ(cache.getCopyCount(), 1u);
    EXPECT_EQ(cache.getBytes(), 50u * 50u * 4u);
}
