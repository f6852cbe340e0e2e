#include "PictureSupport.h"
#include "engine/media/SpriteFrame.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Sprite.h"
#include "tests/support/LogCapture.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace engine;
using namespace tolvane::test;

namespace {

class SpritePicture : public PictureTest {};

Sprite* quadrantSprite(Node* parent, float x, float y) {
    Sprite* s = Sprite::createWithTexture(makeQuadrantTexture());
    s->setPosition(x, y);
    s->setScale(2.0f);
    parent->addChild(s);
    return s;
}

// Quadrant centres of a 16 x 16 sprite centred at world (cx, cy), as output pixels of an
// output `h` pixels high.
struct Quadrants {
    int left, right, top, bottom;
};
Quadrants quadrantsAt(int cx, int cy, int h) {
    return {cx - 4, cx + 4, h - (cy + 4), h - (cy - 4)};
}

TEST_F(SpritePicture, RotationMirroringNestingAndOpacity) {
    Node* root = Node::create();
    quadrantSprite(root, 16, 48);
    quadrantSprite(root, 48, 48)->setRotation(90); // clockwise
    quadrantSprite(root, 80, 48)->setScaleX(-2);   // mirrored by scale
    Node* turned = Node::create();
    turned->setPosition(16, 16);
    turned->setRotation(180);
    root->addChild(turned);
    quadrantSprite(turned, 0, 0);
    quadrantSprite(root, 48, 16)->setFlippedX(true);
    Sprite* faded = quadrantSprite(root, 80, 16);
    faded->setOpacity(128);

    auto r = renderScene(root, 96, 64);
    struct Case {
        const char* what;
        int cx, cy;
        uint32_t tl, tr, bl, br;
    } cases[] = {
        {"plain", 16, 48, kRed, kGreen, kBlue, kWhite},
        {"rotated 90 clockwise", 48, 48, kBlue, kRed, kWhite, kGreen},
        {"negative x scale", 80, 48, kGreen, kRed, kWhite, kBlue},
        {"inside a parent turned 180", 16, 16, kWhite, kBlue, kGreen, kRed},
        {"flipped x", 48, 16, kGreen, kRed, kWhite, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Quadrants q = quadrantsAt(c.cx, c.cy, 64);
        EXPECT_TRUE(pixelNear(*r, q.left, q.top, c.tl));
        EXPECT_TRUE(pixelNear(*r, q.right, q.top, c.tr));
        EXPECT_TRUE(pixelNear(*r, q.left, q.bottom, c.bl));
        EXPECT_TRUE(pixelNear(*r, q.right, q.bottom, c.br));
    }
    Quadrants q = quadrantsAt(80, 16, 64);
    EXPECT_TRUE(pixelNear(*r, q.left, q.top, 0xFF800000, 3)) << "half opacity over black";
    EXPECT_TRUE(matchesExpected(*r, "sprite_transforms"));
}

TEST_F(SpritePicture, NonUniformScaleKeepsItsShape) {
    Node* root = Node::create();
    Sprite* s = quadrantSprite(root, 32, 16);
    s->setScale(4.0f, 1.0f); // 32 x 8 pixels
    auto r = renderScene(root, 64, 32);
    EXPECT_TRUE(pixelNear(*r, 17, 13, kRed));
    EXPECT_TRUE(pixelNear(*r, 46, 13, kGreen));
    EXPECT_TRUE(pixelNear(*r, 17, 18, kBlue));
    EXPECT_TRUE(pixelNear(*r, 32, 10, kBlack)) << "above the squashed sprite";
    EXPECT_TRUE(pixelNear(*r, 14, 16, kBlack)) << "left of it";
}

// A 12 x 8 picture (left half red, right half green) trimmed out of a 24 x 24 frame, stored in
// the sheet turned 90 degrees clockwise at texel (1, 1).
SpriteFrame* trimmedRotatedFrame() {
    Texture2D* sheet = makeTexture(16, 16, [](int x, int y) {
        if (x < 1 || x >= 9 || y < 1 || y >= 13) {
            return 0x00000000u;
        }
        return y - 1 < 6 ? kRed : kGreen;
    });
    return SpriteFrame::createWithTexture(sheet, Rect(1, 1, 12, 8), true, Vec2(-4, 4),
                                          Size(24, 24));
}

TEST_F(SpritePicture, TrimmedRotatedSheetFrameIsDrawnUprightAtItsOffset) {
    SpriteFrame* frame = trimmedRotatedFrame();
    EXPECT_EQ(frame->getTrimmedRectInOriginal(), Rect(2, 12, 12, 8));

    Node* root = Node::create();
    Sprite* s = Sprite::createWithSpriteFrame(frame);
    s->setAnchorPoint(Vec2::ZERO);
    s->setPosition(8, 8);
    root->addChild(s);
    EXPECT_EQ(s->getContentSize(), Size(24, 24)) << "content size is the untrimmed size";

    Sprite* mirrored = Sprite::createWithSpriteFrame(frame);
    mirrored->setAnchorPoint(Vec2::ZERO);
    mirrored->setPosition(8, 8 + 24 + 4);
    mirrored->setFlippedX(true);
    root->addChild(mirrored);

    auto r = renderScene(root, 48, 64, Color4B(40, 40, 40, 255));
    // World x 10..22, y 20..28: pixel rows 64-28 .. 64-20.
    EXPECT_TRUE(pixelNear(*r, 12, 40, kRed));
    EXPECT_TRUE(pixelNear(*r, 20, 40, kGreen));
    EXPECT_TRUE(pixelNear(*r, 9, 54, 0xFF282828)) << "the trimmed-away corner shows nothing";
    // Mirrored: the trim offset mirrors too (x 18..30), and the colours swap sides.
    EXPECT_TRUE(pixelNear(*r, 20, 12, kGreen));
    EXPECT_TRUE(pixelNear(*r, 28, 12, kRed));
    EXPECT_TRUE(pixelNear(*r, 14, 12, 0xFF282828));
    EXPECT_TRUE(matchesExpected(*r, "sheet_frame"));
}

// The same picture stored turned in a sheet and stored upright must look the same under every
// node transform.
TEST_F(SpritePicture, RotatedSheetFrameMatchesTheUprightPictureUnderAnyTransform) {
    auto upright = [](int x, int y) {
        // 12 x 8, a distinct colour per 4 x 4 cell and the top-left cell split.
        if (x < 2 && y < 2) {
            return kWhite;
        }
        static const uint32_t cells[2][3] = {{kRed, kGreen, kBlue}, {kGreen, kBlue, kRed}};
        return cells[y / 4][x / 4];
    };
    Texture2D* plain = makeTexture(12, 8, upright);
    // Turned 90 degrees clockwise: stored (sx, sy) shows upright (sy, 7 - sx).
    Texture2D* sheet = makeTexture(8, 12, [&](int sx, int sy) { return upright(sy, 7 - sx); });
    struct Case {
        float rotation, scaleX, scaleY;
        bool flipX, flipY;
    } cases[] = {{0, 2, 2, false, false},   {90, 2, 2, false, false}, {180, 2, 2, false, false},
                 {270, 2, 2, false, false}, {0, -2, 2, false, false}, {0, 2, 2, true, false},
                 {90, 2, -3, false, true},  {30, 2, 2, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rotation " << c.rotation << " scale " << c.scaleX << ","
                                        << c.scaleY << " flip " << c.flipX << c.flipY);
        auto draw = [&](Sprite* s) {
            Node* root = Node::create();
            s->setPosition(32, 32);
            s->setRotation(c.rotation);
            s->setScale(c.scaleX, c.scaleY);
            s->setFlippedX(c.flipX);
            s->setFlippedY(c.flipY);
            root->addChild(s);
            return renderScene(root, 64, 64);
        };
        auto a = draw(Sprite::createWithTexture(plain));
        auto b = draw(Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(
            sheet, Rect(0, 0, 12, 8), true, Vec2::ZERO, Size(12, 8))));
        int differing = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                differing += channelDistance(a->readPixel(x, y), b->readPixel(x, y)) > 8;
            }
        }
        // Edge pixels may round differently between the two paths.
        EXPECT_LE(differing, 24);
    }
}

// Without an upright copy (a rotated rect set by hand) the renderer maps the turned texels
// itself; the cell centres must come out where the upright picture has them.
TEST_F(SpritePicture, RendererMapsTurnedTexelsUpright) {
    Texture2D* sheet = makeTexture(4, 6, [](int sx, int sy) {
        // Upright 6 x 4: left third red, middle green, right blue; stored turned clockwise.
        int x = sy;
        (void)sx;
        return x < 2 ? kRed : x < 4 ? kGreen : kBlue;
    });
    auto r = OffscreenRenderer::create(24, 16);
    r->beginFrame(Color4B(0, 0, 0, 255));
    r->drawTexturedRect(sheet, AffineTransform::scaling(4, 4), Rect(0, 0, 6, 4), Rect(0, 0, 6, 4),
                        true, false, false, Color4B(255, 255, 255, 255));
    r->endFrame();
    EXPECT_TRUE(pixelNear(*r, 4, 8, kRed));
    EXPECT_TRUE(pixelNear(*r, 12, 8, kGreen));
    EXPECT_TRUE(pixelNear(*r, 20, 8, kBlue));
}

TEST_F(SpritePicture, TextureRectWiderThanARepeatingImageRepeatsIt) {
    Texture2D* stripe = makeTexture(16, 8, [](int x, int) { return x < 8 ? kRed : kBlue; });
    stripe->setTexParameters(
        {Texture2D::Filter::Nearest, Texture2D::Wrap::Repeat, Texture2D::Wrap::Repeat});
    Node* root = Node::create();
    Sprite* strip = Sprite::createWithTexture(stripe);
    strip->setAnchorPoint(Vec2::ZERO);
    strip->setTextureRect(Rect(0, 0, 56, 8));
    strip->setPosition(0, 4);
    root->addChild(strip);
    EXPECT_EQ(strip->getContentSize(), Size(56, 8));

    auto r = renderScene(root, 64, 16);
    for (int x = 2; x < 56; x += 8) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(pixelNear(*r, x, 8, (x / 8) % 2 == 0 ? kRed : kBlue));
    }
    EXPECT_TRUE(pixelNear(*r, 60, 8, kBlack)) << "past the strip's width";
    EXPECT_TRUE(matchesExpected(*r, "repeated_strip"));
}

TEST_F(SpritePicture, WithoutRepeatTheRectIsClampedToTheImage) {
    Texture2D* stripe = makeTexture(16, 8, [](int x, int) { return x < 8 ? kRed : kBlue; });
    Node* root = Node::create();
    Sprite* strip = Sprite::createWithTexture(stripe);
    strip->setAnchorPoint(Vec2::ZERO);
    strip->setTextureRect(Rect(0, 0, 32, 8));
    root->addChild(strip);
    auto r = renderScene(root, 32, 8);
    EXPECT_TRUE(pixelNear(*r, 4, 4, kRed));
    EXPECT_TRUE(pixelNear(*r, 28, 4, kBlue)) << "one stretched copy, no second red band";
}

TEST_F(SpritePicture, DesignSpaceIsMappedOntoTheOutput) {
    // A 960 x 640 view on a 480 x 320 output: half a pixel per point.
    auto r = OffscreenRenderer::create(480, 320);
    r->setView(Rect(0, 0, 960, 640));
    Node* root = Node::create();
    Sprite* s = quadrantSprite(root, 480, 320);
    s->setScale(8.0f); // 64 points = 32 pixels
    r->beginFrame(Color4B(0, 0, 0, 255));
    root->visit(*r, AffineTransform::IDENTITY, DrawState{});
    r->endFrame();
    EXPECT_TRUE(pixelNear(*r, 232, 152, kRed));
    EXPECT_TRUE(pixelNear(*r, 248, 168, kWhite));
    EXPECT_TRUE(pixelNear(*r, 222, 160, kBlack)) << "outside the 32-pixel square";
}

TEST_F(SpritePicture, SpritesOutsideTheViewAreNotSubmitted) {
    auto r = NullRenderer::create(100, 100);
    Node* root = Node::create();
    Sprite* inside = quadrantSprite(root, 50, 50);
    Sprite* outside = quadrantSprite(root, 300, 50);
    Sprite* edge = quadrantSprite(root, 104, 50); // 96..112: partly in view
    auto frame = [&] {
        r->beginFrame();
        root->visit(*r, AffineTransform::IDENTITY, DrawState{});
        r->endFrame();
        return r->getTrianglesSubmitted();
    };
    EXPECT_EQ(frame(), 4) << "the inside and edge sprites, two triangles each";
    outside->setPosition(50, 20);
    EXPECT_EQ(frame(), 6);
    inside->setVisible(false);
    edge->setRotation(45);
    EXPECT_EQ(frame(), 4);
}

TEST_F(SpritePicture, ClipRectanglesNestAndRestore) {
    Texture2D* white = makeTexture(4, 4, [](int, int) { return kWhite; });
    auto r = OffscreenRenderer::create(32, 32);
    r->beginFrame(Color4B(0, 0, 0, 255));
    r->pushClipRect(Rect(0, 0, 16, 32));
    r->pushClipRect(Rect(8, 0, 24, 16)); // narrows to x 8..16, y 0..16
    r->drawTexturedRect(white, AffineTransform::IDENTITY, Rect(0, 0, 32, 32), Rect(0, 0, 4, 4),
                        false, false, false, Color4B(255, 255, 255, 255));
    r->popClipRect();
    r->drawTexturedRect(white, AffineTransform::IDENTITY, Rect(0, 24, 32, 8), Rect(0, 0, 4, 4),
                        false, false, false, Color4B(255, 0, 0, 255));
    r->popClipRect();
    EXPECT_EQ(r->getClipDepth(), 0);
    r->endFrame();
    EXPECT_TRUE(pixelNear(*r, 12, 28, kWhite)) << "inside both clips (y up: pixel row 28)";
    EXPECT_TRUE(pixelNear(*r, 4, 28, kBlack)) << "outside the inner clip";
    EXPECT_TRUE(pixelNear(*r, 12, 12, kBlack)) << "above the inner clip";
    EXPECT_TRUE(pixelNear(*r, 4, 4, kRed)) << "outer clip only";
    EXPECT_TRUE(pixelNear(*r, 20, 4, kBlack)) << "outside the outer clip";
}

TEST_F(SpritePicture, MissingFrameGivesASpriteThatDrawsNothing) {
    LogCapture logs;
    Sprite* s = Sprite::createWithSpriteFrameName("no_such_frame.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(logs.count("no_such_frame.png"), 1u);
    EXPECT_EQ(s->getSpriteFrame(), nullptr);
    auto r = NullRenderer::create();
    r->beginFrame();
    s->setPosition(100, 100);
    s->visit(*r, AffineTransform::IDENTITY, DrawState{});
    r->endFrame();
    EXPECT_EQ(r->getTrianglesSubmitted(), 0);
}

TEST_F(SpritePicture, AnEmptySpriteGivenATextureShowsAllOfIt) {
    Sprite* s = Sprite::create();
    EXPECT_EQ(s->getContentSize(), Size::ZERO);
    s->setTexture(makeQuadrantTexture());
    EXPECT_EQ(s->getContentSize(), Size(8, 8));
    s->setTexture(makeTexture(4, 2, [](int, int) { return kRed; }));
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 8, 8)) << "a chosen rectangle is kept";
}

TEST_F(SpritePicture, NodesAtNotANumberAreNotDrawn) {
    auto r = NullRenderer::create();
    Node* root = Node::create();
    Sprite* s = quadrantSprite(root, std::nanf(""), 50);
    r->beginFrame();
    root->visit(*r, AffineTransform::IDENTITY, DrawState{});
    RenderVertex v[3];
    v[1].x = std::nanf("");
    const int indices[3] = {0, 1, 2};
    r->drawSolidTriangles(v, 3, indices, 3);
    r->endFrame();
    EXPECT_EQ(r->getTrianglesSubmitted(), 0);
    s->setPosition(50, 50);
    r->beginFrame();
    root->visit(*r, AffineTransform::IDENTITY, DrawState{});
    r->endFrame();
    EXPECT_EQ(r->getTrianglesSubmitted(), 2);
}

TEST_F(SpritePicture, BadTriangleIndicesAreRefused) {
    LogCapture logs;
    auto r = NullRenderer::create();
    r->beginFrame();
    RenderVertex v[3];
    const int indices[3] = {0, 1, 7};
    r->drawSolidTriangles(v, 3, indices, 3);
    r->endFrame();
    EXPECT_EQ(r->getTrianglesSubmitted(), 0);
    EXPECT_EQ(logs.count("out of range"), 1u);
}

} // namespace

namespace {

// The results backdrop: a picture turned and scaled far past the screen. The software
// renderer's triangles lose their texture coordinates at that size unless they are cut.
TEST_F(SpritePicture, APictureFarLargerThanTheOutputKeepsItsTexelsWhenTurned) {
    constexpr int kW = 480, kH = 320;
    constexpr float kTurnDegrees = 20.0f;
    Node* root = Node::create();
    Sprite* s = Sprite::createWithTexture(makeQuadrantTexture());
    s->setPosition(kW / 2.0f, kH / 2.0f);
    s->setScale(175.0f); // 1400 x 1400 pixels
    s->setRotation(kTurnDegrees);
    root->addChild(s);
    auto r = renderScene(root, kW, kH);
    const float turn = kTurnDegrees * 3.14159265f / 180.0f;
    struct Case {
        const char* what;
        float x, y; // in the picture, from its centre, y up
        uint32_t colour;
    } cases[] = {
        {"top left", -100, 100, kRed},      {"top right", 100, 100, kGreen},
        {"bottom left", -100, -100, kBlue}, {"bottom right", 100, -100, kWhite},
        {"far top left", -180, 60, kRed},   {"far bottom right", 200, -60, kWhite},
    };
    for (const Case& c : cases) {
        // Turned clockwise on the screen.
        const float wx = c.x * std::cos(turn) + c.y * std::sin(turn);
        const float wy = -c.x * std::sin(turn) + c.y * std::cos(turn);
        const int px = static_cast<int>(kW / 2.0f + wx);
        const int py = static_cast<int>(kH / 2.0f - wy);
        EXPECT_TRUE(pixelNear(*r, px, py, c.colour)) << c.what;
    }
}

// The same backdrop in one colour at the angles it turns through: not one pixel of the
// clear colour may show through it (cut unevenly, its triangles left dotted seams).
TEST_F(SpritePicture, ATurnedPictureFarLargerThanTheOutputLeavesNoSeams) {
    constexpr int kW = 960, kH = 640;
    // A corner texel the picture never shows makes it a blended one, as the sheet's are.
    Texture2D* plain =
        makeTexture(64, 64, [](int x, int y) { return x == 0 && y == 0 ? 0u : kRed; });
    for (float degrees : {7.0f, 20.0f, 33.0f, 45.0f, 61.0f, 80.0f, 133.0f}) {
        SCOPED_TRACE(degrees);
        Node* root = Node::create();
        Sprite* s = Sprite::createWithTexture(plain);
        s->setTextureRect(Rect(8, 8, 48, 48));
        s->setPosition(kW / 2.0f, kH / 2.0f);
        s->setScale(36.0f); // 1728 x 1728 pixels, covering the output at any angle
        s->setRotation(degrees);
        root->addChild(s);
        auto r = renderScene(root, kW, kH);
        int seams = 0;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                seams += pixelNear(*r, x, y, kRed) ? 0 : 1;
            }
        }
        EXPECT_EQ(seams, 0);
    }
}

} // namespace

namespace {

// The level's strips: an upright repeated picture reaching far past the output must keep
// its repeats (cutting it like a turned picture sent it down a path that lost them).
TEST_F(SpritePicture, AnUprightRepeatedStripFarWiderThanTheOutputKeepsItsRepeats) {
    constexpr int kW = 480, kH = 320;
    Texture2D* stripe = makeTexture(256, 128, [](int x, int) { return x < 128 ? kRed : kBlue; });
    stripe->setTexParameters(
        {Texture2D::Filter::Nearest, Texture2D::Wrap::Repeat, Texture2D::Wrap::Repeat});
    Node* root = Node::create();
    Sprite* strip = Sprite::createWithTexture(stripe);
    strip->setAnchorPoint(Vec2::ZERO);
    strip->setTextureRect(Rect(0, 0, 256 * 10, 128)); // past the output on both sides
    strip->setScale(1.25f);
    strip->setPosition(-960, -40);
    root->addChild(strip);
    auto r = renderScene(root, kW, kH);
    for (int x = 20; x < kW; x += 40) {
        SCOPED_TRACE(x);
        // 160-pixel bands from the strip's left end at -960.
        const bool red = ((x + 960) / 160) % 2 == 0;
        EXPECT_TRUE(pixelNear(*r, x, kH - 20, red ? kRed : kBlue));
    }
}

} // namespace
