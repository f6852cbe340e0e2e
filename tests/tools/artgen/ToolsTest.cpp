// The pieces of the generator and of the manifest check.
#include "AssetNames.h"
#include "FrameSet.h"
#include "PlistWriter.h"
#include "SheetPacker.h"
#include "SourceScan.h"

#include <gtest/gtest.h>
#include <random>

namespace artgen {
namespace {

// Both ends of a range count, so 1 to 15 gives 15 names while 0 to 11 gives 12. The entry without
// a pattern gives its one name unchanged.
TEST(AssetNamesTest, PatternsExpandOverTheirWholeRange) {
    struct Case {
        AssetName name;
        std::vector<std::string> first3;
        size_t count;
    };
    const Case cases[] = {
        {{AssetKind::Frame, "frog_walk_%02d.png", 1, 15},
         {"frog_walk_01.png", "frog_walk_02.png", "frog_walk_03.png"},
         15},
        {{AssetKind::Frame, "lose_%03d.png", 1, 126},
         {"lose_001.png", "lose_002.png", "lose_003.png"},
         126},
        {{AssetKind::Frame, "help%02d.png", 0, 11}, {"help00.png", "help01.png", "help02.png"}, 12},
        {{AssetKind::Frame, "coins_%d.png", 1, 4},
         {"coins_1.png", "coins_2.png", "coins_3.png"},
         4},
        {{AssetKind::Frame, "pipe.png"}, {"pipe.png"}, 1},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names = expandName(c.name);
        ASSERT_EQ(names.size(), c.count) << c.name.pattern;
        // The second bound keeps the index inside names. The first lets a case list fewer than
        // three names, as the plain "pipe.png" does.
        for (size_t i = 0; i < c.first3.size() && i < names.size(); ++i) {
            EXPECT_EQ(names[i], c.first3[i]);
        }
    }
    // The loop above sees only the start of each list; this line pins the upper end of a range,
    // with 126 itself included.
    EXPECT_EQ(expandName({AssetKind::Frame, "lose_%03d.png", 1, 126}).back(), "lose_126.png");
}

TEST(AssetNamesTest, TheListHoldsTheFramesTheLevelsAndMenusStartFrom) {
    std::vector<std::string> frames = namesOfKind(AssetKind::Frame);
    std::set<std::string> set(frames.begin(), frames.end());
    // A set drops repeats, so it comes out smaller than the list as soon as two entries produce
    // the same name, for instance through overlapping ranges.
    EXPECT_EQ(set.size(), frames.size()) << "a name is listed twice";
    for (const char* n : {"tolvane_walk_01.png", "tolvane_star_jump_14.png", "tuffle_stun_65.png",
                          "brakk_die_70.png", "mebbin_special_35.png", "spikes_stand_43.png",
                          "tolvane_main_94.png", "help11.png", "button_play_pressed.png"}) {
        EXPECT_TRUE(set.count(n)) << n;
    }
}

TEST(SourceScanTest, FindsNamesPatternsAndTheirRanges) {
    const std::string code = R"(
        loadAnim(1, "frog_walk_%02d.png", 1, 15, 0.05f, -1, false);
        auto s = Sprite::createWithSpriteFrameName("pipe.png");
        playSound("sfx_jump_start.mp3");
        printf("aaa not an asset %d", 3);
        std::string f = fmt("%s_stand_%02d.png", prefix);
        const char* font = "fonts/Blogger_Sans.otf";
    )";
    std::vector<NameUse> uses = scanText(code, "x.cpp");
    // The printf text holds a %d but names no asset, so five of the six quoted strings count.
    // ASSERT stops the test here on a wrong count, before the indexing below could run past the
    // end.
    ASSERT_EQ(uses.size(), 5u);
    EXPECT_EQ(uses[0].literal, "frog_walk_%02d.png");
    EXPECT_EQ(uses[0].first, 1);
    EXPECT_EQ(uses[0].last, 15);
    EXPECT_EQ(uses[0].line, 2);
    EXPECT_EQ(uses[1].literal, "pipe.png");
    EXPECT_FALSE(uses[1].isPattern());
    EXPECT_EQ(uses[2].literal, "sfx_jump_start.mp3");
    // The fmt call passes only a prefix and no numbers, so the pattern is found without limits. A
    // last value below the first marks that case.
    EXPECT_TRUE(uses[3].isPattern());
    EXPECT_LT(uses[3].last, uses[3].first); // no range known
    EXPECT_EQ(uses[4].literal, "fonts/Blogger_Sans.otf");
}

// Text outside the conversions must match exactly, as the X in place of an underscore shows. %02d
// wants at least two digits, so 07 passes and 7 does not, while %s may cover underscores, as in
// "tolvane_viking".
TEST(SourceScanTest, PatternsMatchTheNamesTheyMake) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    const Case cases[] = {
        {"frog_walk_%02d.png", "frog_walk_07.png", true},
        {"frog_walk_%02d.png", "frog_walk_7.png", false},
        {"frog_walk_%02d.png", "frogXwalk_07.png", false},
        {"%s_stand_%02d.png", "tolvane_viking_stand_27.png", true},
        {"%s.png", "button_quit.png", true},
        {"lose_%03d.png", "lose_126.png", true},
        {"level%02d.tmx", "level07.tmx", true},
        {"coins_%d.png", "coins_4.png", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(matchesPattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
    }
}

TEST(SheetPackerTest, PlacesEverythingInsideItsSheetWithoutOverlap) {
    // The fixed seed gives the same sizes on each run, so a failure can be repeated. Sides range
    // from 8 to 207 pixels, and one large 1136 x 640 picture comes last in the input.
    std::mt19937 rng(7);
    std::vector<std::pair<int, int>> sizes;
    for (int i = 0; i < 600; ++i) {
        sizes.emplace_back(8 + int(rng() % 200), 8 + int(rng() % 200));
    }
    sizes.emplace_back(1136, 640);
    SheetPacker packer(4, 2048, 2);
    ASSERT_TRUE(packer.pack(sizes));
    const auto& p = packer.placements();
    for (size_t i = 0; i < sizes.size(); ++i) {
        // This must come before the cast below: a negative sheet number would turn into a huge
        // index.
        ASSERT_GE(p[i].sheet, 0);
        const auto& sheet = packer.sheets()[size_t(p[i].sheet)];
        EXPECT_LE(p[i].x + sizes[i].first, sheet.width);
        EXPECT_LE(p[i].y + sizes[i].second, sheet.height);
        EXPECT_LE(sheet.width, 2048);
        EXPECT_LE(sheet.height, 2048);
        // Overlap is symmetric, so each pair is looked at once, about 180,000 pairs for 601
        // pictures.
        for (size_t j = i + 1; j < sizes.size(); ++j) {
            if (p[j].sheet != p[i].sheet) {
                continue;
            }
            // Two rectangles overlap when they do so on both axes. The strict comparisons let
            // edges touch: one that ends at x = 50 does not overlap one that starts at 50.
            bool overlap = p[i].x < p[j].x + sizes[j].first && p[j].x < p[i].x + sizes[i].first &&
                           p[i].y < p[j].y + sizes[j].second && p[j].y < p[i].y + sizes[i].second;
            ASSERT_FALSE(overlap) << i << " and " << j;
        }
    }
}

TEST(SheetPackerTest, RefusesWhatCannotFit) {
    SheetPacker tooWide(8, 2048, 2);
    // A picture wider than the 2048 limit cannot be helped by more sheets, so pack reports
    // failure.
    EXPECT_FALSE(tooWide.pack({{2100, 10}}));
    SheetPacker tooMuch(2, 256, 0);
    // A 256 x 256 sheet holds 2 x 2 pictures of 128, so two sheets hold 8. The ninth must be
    // refused, and exactly 8 must still fit.
    EXPECT_FALSE(tooMuch.pack(std::vector<std::pair<int, int>>(9, {128, 128})));
    SheetPacker exact(2, 256, 0);
    EXPECT_TRUE(exact.pack(std::vector<std::pair<int, int>>(8, {128, 128})));
}

// Only one pixel is written. The trim tests rely on the rest of a new Image counting as empty.
Image pictureWithDotAt(int w, int h, int x, int y) {
    Image img(w, h);
    img.at(x, y) = 0xff000000u;
    return img;
}

TEST(TrimTest, FullTrimKeepsTheVisiblePixelsAndRecordsWhereTheyWere) {
    // A dot near the top left of a 100 x 60 frame: the offset points left and up.
    Image img = pictureWithDotAt(100, 60, 10, 5);
    PixelRect r = trimRect(img, TrimMode::Full);
    EXPECT_EQ(r.x, 10);
    EXPECT_EQ(r.y, 5);
    EXPECT_EQ(r.w, 1);
    EXPECT_EQ(r.h, 1);
    double ox = 0, oy = 0;
    trimOffset(r, 100, 60, ox, oy);
    // The offset runs from the frame's centre to the centre of the kept part. The dot's centre is
    // at 10.5, so x gives 10.5 - 50 = -39.5; y grows upwards, so 30 - 5.5 = 24.5.
    EXPECT_DOUBLE_EQ(ox, 10.5 - 50);
    EXPECT_DOUBLE_EQ(oy, 30 - 5.5);
}

TEST(TrimTest, CentredTrimCutsEvenlySoTheOffsetStaysZero) {
    Image img = pictureWithDotAt(100, 60, 10, 5);
    img.at(70, 40) = 0xff000000u;
    PixelRect r = trimRect(img, TrimMode::Centred);
    // Starting from 1 shows that trimOffset really writes the zeros.
    double ox = 1, oy = 1;
    trimOffset(r, 100, 60, ox, oy);
    EXPECT_EQ(ox, 0);
    EXPECT_EQ(oy, 0);
    EXPECT_EQ(r.x, 10); // the nearer border decides
    EXPECT_EQ(r.y, 5);
    // The dots leave 10 free columns on the left and 29 on the right, so 10 go from each side: 100
    // - 20 = 80. Free rows are 5 and 19, so 5 go from each: 60 - 10 = 50.
    EXPECT_EQ(r.w, 80);
    EXPECT_EQ(r.h, 50);
}

// With no visible pixel there are no bounds to find; the 1 x 1 result keeps a zero-sized picture
// from coming out of the trim.
TEST(TrimTest, AnEmptyPictureKeepsOnePixel) {
    PixelRect r = trimRect(Image(20, 20), TrimMode::Full);
    EXPECT_EQ(r.w, 1);
    EXPECT_EQ(r.h, 1);
}

TEST(FrameSetTest, RepeatedPicturesAreStoredOnce) {
    FrameSet set;
    Image a = pictureWithDotAt(30, 30, 3, 4);
    EXPECT_TRUE(set.add("a_01.png", a, TrimMode::Full));
    EXPECT_TRUE(set.add("a_02.png", a, TrimMode::Full));
    EXPECT_TRUE(set.add("b_01.png", pictureWithDotAt(30, 30, 5, 4), TrimMode::Full));
    // The repeated name is refused even though its picture is identical; repeated pixels under a
    // new name are accepted, as a_02.png shows.
    EXPECT_FALSE(set.add("a_01.png", a, TrimMode::Full)); // a name is drawn once
    EXPECT_EQ(set.entries().at("a_01.png").picture, set.entries().at("a_02.png").picture);
    EXPECT_EQ(set.entries().at("b_01.png").picture, set.entries().at("a_01.png").picture);
    // Same trimmed pixels, other place in the frame: one picture, two offsets.
    EXPECT_NE(set.entries().at("b_01.png").trim.x, set.entries().at("a_01.png").trim.x);
}

} // namespace
} // namespace artgen
