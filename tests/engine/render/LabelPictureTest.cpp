/*
 * Checks how text becomes a picture, from the order of its runs and the font size chosen down to
 * the pixels drawn. Some tests draw labels offscreen and measure the result with inkOf and
 * countNear, some visit a label only to count its renders or triangles, and others call
 * FontRenderer directly, where a layout is made first and rendered afterwards. Scene heights count
 * upwards and picture rows downwards, so y 100 in a picture 200 high is row 100.
 */
#include "PictureSupport.h"
#include "engine/media/FontRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Label.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace tolvane::test;

namespace {

class LabelPicture : public PictureTest {};

// Bounds of the ink, both ends inclusive. They start inverted so that the first pixel found sets
// all four; with no ink they stay that way, so they mean something only when count is above zero.
struct Ink {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    int count = 0;
};

// Pixels that differ from the background, and which of them are of a colour.
Ink inkOf(const OffscreenRenderer& r, uint32_t background) {
    Ink ink;
    const SDL_Surface* s = r.getSurface();
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            // The threshold passes over the faintest edge pixels, whose colour is almost the
            // background's, so the bounds follow visible ink.
            if (channelDistance(r.readPixel(x, y), background) > 16) {
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
                ++ink.count;
            }
        }
    }
    return ink;
}

// Counts pixels close to one colour. Blended edge pixels fall outside a small tolerance, so mainly
// the solid inside of strokes and outlines is counted.
int countNear(const OffscreenRenderer& r, uint32_t colour, int tolerance) {
    int n = 0;
    const SDL_Surface* s = r.getSurface();
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            n += channelDistance(r.readPixel(x, y), colour) <= tolerance;
        }
    }
    return n;
}

TEST_F(LabelPicture, OutlinedTextIsCentredInItsBox) {
    Label* label = Label::createWithTTF("Tolvane", kDejaVuBold, 20, Size(120, 40),
                                        TextHAlignment::CENTER, TextVAlignment::CENTER);
    ASSERT_NE(label, nullptr);
    label->setTextColor(Color4B(246, 253, 36, 255));
    label->enableOutline(Color4B(0, 0, 0, 255), 2);
    // With the anchor at zero the position is the box's lower left corner, so a box of 120 by 40
    // at (4, 4) leaves a margin of 4 on every side of the 128 by 48 picture.
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(4, 4);
    EXPECT_EQ(label->getContentSize(), Size(120, 40));
    Node* root = Node::create();
    root->addChild(label);

    const uint32_t grey = 0xFF808080;
    auto r = renderScene(root, 128, 48, Color4B(128, 128, 128, 255));
    Ink ink = inkOf(*r, grey);
    ASSERT_GT(ink.count, 100);
    // The box spans pixels 4..124 and rows 4..44; the ink is centred in it.
    EXPECT_NEAR((ink.minX + ink.maxX) / 2.0, 64.0, 2.0);
    EXPECT_NEAR((ink.minY + ink.maxY) / 2.0, 24.0, 3.0);
    EXPECT_GE(ink.minX, 4);
    EXPECT_LE(ink.maxX, 124);
    // 0xFFF6FD24 is the colour 246, 253, 36 set above, with full alpha in front.
    EXPECT_GT(countNear(*r, 0xFFF6FD24, 12), 40) << "the text colour";
    EXPECT_GT(countNear(*r, kBlack, 12), 40) << "the outline";
    EXPECT_TRUE(matchesExpected(*r, "label_outline"));
}

TEST_F(LabelPicture, ArabicIsShapedRightToLeftAndJoined) {
    const std::string hello = "\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7"; // marhaban
    Label* label = Label::createWithSystemFont(hello, kAmiri, 28, Size(120, 48),
                                               TextHAlignment::CENTER, TextVAlignment::CENTER);
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint(Vec2::ZERO);
    Node* root = Node::create();
    root->addChild(label);
    auto r = renderScene(root, 120, 48, Color4B(20, 40, 80, 255));
    // 0xFF142850 is the clear colour 20, 40, 80, so everything counted here was drawn by the
    // label.
    EXPECT_GT(inkOf(*r, 0xFF142850).count, 80);
    EXPECT_TRUE(matchesExpected(*r, "label_arabic"));

    TextStyle style;
    style.fontFile = kAmiri;
    style.fontSize = 28;
    style.systemFont = true;
    TextLayout joined = FontRenderer::layout("\xd8\xa8\xd8\xa8\xd8\xa8\xd8\xa8", style); // 4 x beh
    TextLayout single = FontRenderer::layout("\xd8\xa8", style);
    ASSERT_TRUE(joined.ok);
    EXPECT_TRUE(joined.rightToLeft);
    // Joined letters take their narrow connected forms; unshaped they would be four
    // isolated letters side by side.
    EXPECT_LT(joined.lineWidths[0], 0.8 * 4 * single.lineWidths[0]);
}

TEST(TextRuns, NumbersAndLatinWordsKeepTheirOrderInsideRightToLeftLines) {
    const std::string level = "\xd8\xa7\xd9\x84\xd9\x85\xd8\xb3\xd8\xaa\xd9\x88\xd9\x89"; // "level"
    const std::string coin = "\xd8\xb9\xd9\x85\xd9\x84\xd8\xa9";                          // "coin"
    const std::string of = "\xd9\x85\xd9\x86";                                            // "of"
    // The line is in reading order, the runs in drawing order from the left. In "level 12" the
    // number is read last and so is drawn first, while the space stays with the Arabic word. In
    // "+12 coin!" the number is read first and so stands rightmost; its sign stays with it, and
    // the exclamation mark goes with the Arabic run.
    struct Case {
        std::string line;
        std::vector<std::pair<std::string, bool>> runs; // left to right as drawn
    } cases[] = {
        {"Play 12", {{"Play 12", false}}},
        {level + " 12", {{"12", false}, {level + " ", true}}},
        {"+12 " + coin + "!", {{" " + coin + "!", true}, {"+12", false}}},
        {level + " 3 " + of + " 5",
         {{"5", false}, {" " + of + " ", true}, {"3", false}, {level + " ", true}}},
        {coin + " Tolvane " + coin, {{" " + coin, true}, {"Tolvane", false}, {coin + " ", true}}},
        {level, {{level, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::pair<std::string, bool>> got;
        for (const TextRun& run : FontRenderer::visualRuns(c.line)) {
            // Text and direction go into one pair, so a single comparison checks the order, the
            // split and the direction of all runs.
            got.emplace_back(run.text, run.rtl);
        }
        EXPECT_EQ(got, c.runs);
    }
}

TEST_F(LabelPicture, DigitsInAnArabicLineAreNotReversed) {
    TextStyle style;
    style.fontFile = kAmiri;
    style.fontSize = 40;
    style.systemFont = true;
    auto picture = [&](const std::string& text) {
        return FontRenderer::render(FontRenderer::layout(text, style), style);
    };
    auto mixed = picture("\xd8\xa8 12"); // beh, space, 12: drawn as "12 beh" from the left
    auto twelve = picture("12");
    auto reversed = picture("21");
    ASSERT_TRUE(mixed.surface && twelve.surface && reversed.surface);
    auto alpha = [](const SDL_Surface* s, int x, int y) {
        // Pictures of different sizes are compared, so a point beyond the right or lower edge
        // counts as fully transparent instead of being read from outside the surface.
        if (x >= s->w || y >= s->h) {
            return 0;
        }
        return static_cast<int>(reinterpret_cast<const uint32_t*>(
                                    static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x] >>
                                24);
    };
    // Lays the picture of the digits over the upper left corner of the mixed one and sums the
    // differences in alpha. The digits are expected leftmost there, and only the area of the
    // digits' picture is visited, so the letter further right hardly matters.
    auto distance = [&](const SDL_Surface* digits) {
        long d = 0;
        for (int y = 0; y < digits->h; ++y) {
            for (int x = 0; x < digits->w; ++x) {
                d += std::abs(alpha(mixed.surface.get(), x, y) - alpha(digits, x, y));
            }
        }
        return d;
    };
    // The right order must match at least four times better, not just slightly better: if "21" is
    // 1000 away, "12" has to be less than 250 away.
    EXPECT_LT(distance(twelve.surface.get()) * 4, distance(reversed.surface.get()));
}

TEST_F(LabelPicture, SystemFontFallsBackWhenTheNamedFontIsMissing) {
    TextStyle style;
    style.fontFile = "fonts/no_such_font.ttf";
    style.fontSize = 20;
    style.systemFont = true;
    // Both layouts name the same missing file, so the fallback has to follow the text: Arabic
    // letters lead to one font and Latin letters to another.
    TextLayout arabic = FontRenderer::layout("\xd8\xa8\xd8\xa7", style);
    ASSERT_TRUE(arabic.ok);
    EXPECT_NE(arabic.fontPath.find("Amiri"), std::string::npos);
    TextLayout latin = FontRenderer::layout("Play", style);
    ASSERT_TRUE(latin.ok);
    EXPECT_NE(latin.fontPath.find("DejaVu"), std::string::npos);
    EXPECT_FALSE(latin.rightToLeft);
}

TEST_F(LabelPicture, PictureIsRenderedOnlyWhenSomethingChanges) {
    Label* label = Label::createWithTTF("0:00", kDejaVu, 30, Size(130, 70), TextHAlignment::CENTER,
                                        TextVAlignment::CENTER);
    auto r = NullRenderer::create(200, 200);
    label->setPosition(100, 100);
    // Setters alone do not render: changes gather until the label is visited, so the render count
    // is read after a whole frame.
    auto frame = [&] {
        r->beginFrame();
        label->visit(*r, AffineTransform::IDENTITY, DrawState{});
        r->endFrame();
    };
    frame();
    frame();
    EXPECT_EQ(label->getRenderCount(), 1u);
    // Setting an equal string must not count as a change, or a label updated every frame would
    // render its glyphs every frame.
    label->setString("0:00"); // the timer sets its text every frame
    frame();
    EXPECT_EQ(label->getRenderCount(), 1u);
    label->setString("0:01");
    label->setTextColor(Color4B(255, 0, 0, 255));
    frame();
    EXPECT_EQ(label->getRenderCount(), 2u) << "two changes between frames, one render";
    label->setOpacity(100); // node opacity tints the picture, no new glyphs
    label->setPosition(50, 50);
    frame();
    EXPECT_EQ(label->getRenderCount(), 2u);
    label->enableOutline(Color4B(0, 0, 0, 255), 2);
    frame();
    EXPECT_EQ(label->getRenderCount(), 3u);
}

TEST_F(LabelPicture, WrapsInsideTheBoxWidth) {
    // The width of 150 is what forces the wrapping; the height of 0 sets no box height to fill.
    Label* label = Label::createWithTTF("Find the treasure chest to get bonus coins", kDejaVu, 20,
                                        Size(150, 0), TextHAlignment::CENTER, TextVAlignment::TOP);
    EXPECT_GE(label->getStringNumLines(), 3);
    EXPECT_EQ(label->getContentSize().width, 150);
    // Without a box only the newline in the text breaks the line, so there are exactly two.
    Label* broken = Label::createWithTTF("one\ntwo", kDejaVu, 20);
    EXPECT_EQ(broken->getStringNumLines(), 2);
    Label* wide = Label::createWithTTF("a much longer line than before", kDejaVu, 20);
    Label* narrow = Label::createWithTTF("short", kDejaVu, 20);
    EXPECT_GT(wide->getContentSize().width, narrow->getContentSize().width);
    // The long text has a "g" reaching below the baseline and the short one has no such letter,
    // yet the heights agree: a line's height comes from the font, not from the ink in it.
    EXPECT_EQ(wide->getContentSize().height, narrow->getContentSize().height);
}

TEST_F(LabelPicture, ShrinkToFitReducesTheSizeUntilTheTextFits) {
    const Size box(130, 70);
    struct Case {
        const char* text;
        bool shrinks;
    } cases[] = {{"7", false}, {"1234567", true}, {"12345678901234", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Label* label = Label::createWithTTF(c.text, kDejaVuBold, 50, box, TextHAlignment::CENTER,
                                            TextVAlignment::CENTER);
        label->enableOutline(Color4B(0, 0, 0, 255), 2);
        label->setOverflow(Label::Overflow::SHRINK);
        // Nothing has been drawn yet, so asking for the size must itself bring the layout up to
        // date with the outline and overflow just set.
        float size = label->getRenderingFontSize();
        EXPECT_EQ(size < 50, c.shrinks);
        EXPECT_EQ(label->getStringNumLines(), 1) << "digits are one word: never broken";
        EXPECT_EQ(label->getContentSize(), box);

        // Measures the text again without a box or shrinking, but with the same font and outline,
        // to get the width it naturally takes at the size the label chose.
        TextStyle style;
        style.fontFile = kDejaVuBold;
        style.fontSize = size;
        style.outlineSize = 2;
        TextLayout at = FontRenderer::layout(c.text, style);
        EXPECT_LE(at.blockSize.width, box.width);
        // One size larger must already be too wide. If the label chose 20, the text fits 130 at 20
        // and exceeds it at 21, so a label that shrinks further than needed fails as well.
        style.fontSize = size + 1;
        if (c.shrinks) {
            EXPECT_GT(FontRenderer::layout(c.text, style).blockSize.width, box.width)
                << "the largest size that fits";
        }
    }
}

TEST_F(LabelPicture, ShrinkToFitFallsToTheSmallestSizeWhenNothingFits) {
    Label* label = Label::createWithTTF("12345678", kDejaVuBold, 40, Size(3, 3),
                                        TextHAlignment::CENTER, TextVAlignment::CENTER);
    ASSERT_NE(label, nullptr);
    label->setOverflow(Label::Overflow::SHRINK);
    // The search has a floor: when even size 1 is too large for the 3 by 3 box, the label stays at
    // 1 and keeps its box instead of failing or reaching zero.
    EXPECT_EQ(label->getRenderingFontSize(), 1.0f);
    EXPECT_EQ(label->getContentSize(), Size(3, 3));
}

TEST_F(LabelPicture, OverflowClampCutsAtTheBoxAndResizeHeightGrowsIt) {
    const char* text = "one two three four five six";
    // Draws the same text in the same box of 80 by 20 and varies only the overflow mode. It
    // returns the ink together with the content size, since clamping shows in the pixels and
    // growing shows in both.
    auto inkRows = [&](Label::Overflow overflow) {
        Label* label = Label::createWithTTF(text, kDejaVu, 20, Size(80, 20), TextHAlignment::LEFT,
                                            TextVAlignment::TOP);
        label->setOverflow(overflow);
        label->setAnchorPoint(Vec2::ZERO);
        label->setPosition(0, 100);
        Node* root = Node::create();
        root->addChild(label);
        auto r = renderScene(root, 100, 200);
        Ink ink = inkOf(*r, kBlack);
        return std::make_pair(ink, label->getContentSize());
    };
    auto [none, noneSize] = inkRows(Label::Overflow::NONE);
    auto [clamp, clampSize] = inkRows(Label::Overflow::CLAMP);
    auto [grown, grownSize] = inkRows(Label::Overflow::RESIZE_HEIGHT);
    // The box spans output rows 80..100 (world y 100..120).
    EXPECT_GT(none.maxY, 100) << "unclamped lines hang below the box";
    EXPECT_GE(clamp.minY, 80);
    EXPECT_LE(clamp.maxY, 100);
    EXPECT_EQ(clampSize, Size(80, 20));
    // Only the height may grow; the width stays at 80, since it decides where the lines break.
    EXPECT_EQ(grownSize.width, 80);
    EXPECT_GT(grownSize.height, 60) << "several lines tall";
    EXPECT_LE(grown.maxY, 100) << "grown upwards from the anchor at the bottom";
}

TEST_F(LabelPicture, ALargerWindowGetsSharperTextInTheSamePlace) {
    auto drawAt = [](int outputHeight) {
        Label* label = Label::createWithTTF("Tolvane", kDejaVuBold, 20, Size(120, 40),
                                            TextHAlignment::CENTER, TextVAlignment::CENTER);
        label->setAnchorPoint(Vec2::ZERO);
        label->setPosition(4, 4);
        Node* root = Node::create();
        root->addChild(label);
        auto r = OffscreenRenderer::create(outputHeight * 2, outputHeight);
        // The view stays at 128 by 64 units while the output changes, so there is one pixel per
        // unit at height 64 and two at height 128. The label itself is set up identically both
        // times.
        r->setView(Rect(0, 0, 128, 64));
        r->beginFrame(Color4B(0, 0, 0, 255));
        root->visit(*r, AffineTransform::IDENTITY, DrawState{});
        r->endFrame();
        // The texture is asked for after the visit, because the visit is what tells the label how
        // many pixels its text will cover.
        return std::make_pair(std::move(r), label->getTexture()->getPixelsHigh());
    };
    auto [small, smallTexels] = drawAt(64);
    auto [large, largeTexels] = drawAt(128);
    EXPECT_EQ(largeTexels, 2 * smallTexels) << "glyphs rendered for twice the pixels";
    Ink a = inkOf(*small, kBlack);
    Ink b = inkOf(*large, kBlack);
    // An edge at pixel 10 in the small picture belongs at 20 in the large one and may lie from 17
    // to 23, as glyphs rendered at another size do not scale exactly.
    EXPECT_NEAR(b.minX, 2 * a.minX, 3);
    EXPECT_NEAR(b.maxX, 2 * a.maxX, 3);
    EXPECT_NEAR(b.minY, 2 * a.minY, 3);
    EXPECT_NEAR(b.maxY, 2 * a.maxY, 3);
}

TEST_F(LabelPicture, MissingFontLogsOnceAndDrawsNothing) {
    LogCapture logs;
    Label* label = Label::createWithTTF("Play", "fonts/missing.otf", 30, Size(100, 40));
    ASSERT_NE(label, nullptr);
    auto r = NullRenderer::create();
    for (int i = 0; i < 3; ++i) {
        // The text alternates from "Stop" to "Play" and back, so every frame brings a real change
        // and a new attempt with the missing font. The single log line therefore shows that
        // repeated failures stay quiet, not that the label skipped its work.
        label->setString(i % 2 ? "Play" : "Stop");
        r->beginFrame();
        label->visit(*r, AffineTransform::IDENTITY, DrawState{});
        r->endFrame();
        EXPECT_EQ(r->getTrianglesSubmitted(), 0);
    }
    EXPECT_EQ(logs.count("fonts/missing.otf"), 1u);
}

} // namespace
