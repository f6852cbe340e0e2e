// The eight sheets as the engine will read them: format, texture, bounds, and the trim
// offsets the bodies are built from.
#include "PackIndex.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <webp/decode.h>

namespace artgen {
namespace {

class SheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* d = std::getenv("TOLVANE_ASSET_DIR");
        ASSERT_NE(d, nullptr);
        dir_ = d;
        pack_ = PackIndex::load(dir_, 8);
        ASSERT_TRUE(pack_.ok) << pack_.error;
    }
    std::string dir_;
    PackIndex pack_;
};

TEST_F(SheetTest, EachSheetIsFormat2WithItsOwnTextureOfTheStatedSize) {
    ASSERT_EQ(pack_.sheets.size(), 8u);
    for (size_t i = 0; i < pack_.sheets.size(); ++i) {
        const SheetInfo& s = pack_.sheets[i];
        SCOPED_TRACE(s.plist);
        EXPECT_EQ(s.format, 2);
        EXPECT_EQ(s.texture, "main-" + std::to_string(i) + ".webp");
        EXPECT_LE(s.width, 2048);
        EXPECT_LE(s.height, 2048);
        EXPECT_FALSE(s.frames.empty());
        std::ifstream in(dir_ + "/" + s.texture, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        int w = 0, h = 0;
        ASSERT_TRUE(
            WebPGetInfo(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &w, &h))
            << "not a webp picture";
        EXPECT_EQ(w, s.width);
        EXPECT_EQ(h, s.height);
    }
}

TEST_F(SheetTest, FramesLieInsideTheirTextureAndInsideTheirOriginalFrame) {
    for (const SheetInfo& s : pack_.sheets) {
        for (const SheetInfo::Frame& f : s.frames) {
            SCOPED_TRACE(f.name);
            EXPECT_GE(f.x, 0);
            EXPECT_GE(f.y, 0);
            EXPECT_LE(f.x + f.w, s.width);
            EXPECT_LE(f.y + f.h, s.height);
            EXPECT_LE(f.w, f.sourceW);
            EXPECT_LE(f.h, f.sourceH);
            // The trimmed picture cannot be moved out of its frame by its offset.
            EXPECT_LE(std::fabs(f.offsetX), (f.sourceW - f.w) / 2.0 + 1e-9);
            EXPECT_LE(std::fabs(f.offsetY), (f.sourceH - f.h) / 2.0 + 1e-9);
        }
    }
}

TEST_F(SheetTest, PicturesDoNotOverlapUnlessTheyAreTheSamePicture) {
    for (const SheetInfo& s : pack_.sheets) {
        std::map<std::tuple<int, int, int, int>, std::string> rects;
        for (const SheetInfo::Frame& f : s.frames) {
            rects.emplace(std::make_tuple(f.x, f.y, f.w, f.h), f.name);
        }
        std::vector<std::pair<std::tuple<int, int, int, int>, std::string>> list(rects.begin(),
                                                                                 rects.end());
        // Sorted by x: only neighbours within the width can overlap.
        for (size_t a = 0; a < list.size(); ++a) {
            auto [ax, ay, aw, ah] = list[a].first;
            for (size_t b = a + 1; b < list.size(); ++b) {
                auto [bx, by, bw, bh] = list[b].first;
                if (bx >= ax + aw) {
                    break;
                }
                bool overlap = ay < by + bh && by < ay + ah;
                EXPECT_FALSE(overlap)
                    << list[a].second << " and " << list[b].second << " on " << s.plist;
            }
        }
    }
}

// The frames a body is built from must keep a zero trim offset, or the body would be
// shifted away from the figure (the hero's formula even turns the y offset round).
bool startsWith(const std::string& s, const char* p) {
    return s.rfind(p, 0) == 0;
}

bool endsWith(const std::string& s, const std::string& e) {
    return s.size() >= e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0;
}

// The hero's frames (its body is rebuilt whenever a platform takes or drops it), the first
// frame of every level object, the projectiles and the still level pieces.
bool bodyFrame(const std::string& n) {
    if (startsWith(n, "tolvane_main") || startsWith(n, "tolvane_win")) {
        return false;
    }
    if (startsWith(n, "tolvane") || endsWith(n, "_01.png")) {
        return true;
    }
    for (const char* p : {"platform_", "spikes_stand_", "pomfo_shot_", "balance_ball_",
                          "korrel_shot_", "dulvo_smoke_", "brakk_warning_"}) {
        if (startsWith(n, p)) {
            return true;
        }
    }
    for (const char* s : {"falling.png", "jumping.png", "spiked_ball.png", "wall_bamboo.png",
                          "hole.png", "ball.png", "ball_shadow.png"}) {
        if (n == s) {
            return true;
        }
    }
    return false;
}

// The frames a body is built from must keep a zero trim offset, or the body would be
// shifted away from the figure (the hero's formula even turns the y offset round).
TEST_F(SheetTest, FramesThatBodiesAreBuiltFromKeepAZeroOffset) {
    int seen = 0;
    for (const SheetInfo& s : pack_.sheets) {
        for (const SheetInfo::Frame& f : s.frames) {
            if (bodyFrame(f.name)) {
                ++seen;
                EXPECT_EQ(f.offsetX, 0) << f.name;
                EXPECT_EQ(f.offsetY, 0) << f.name;
            }
        }
    }
    EXPECT_GT(seen, 315); // at least all hero frames
}

} // namespace
} // namespace artgen
