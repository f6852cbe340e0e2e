/*
 * Checks which frame of a sprite an Animate action shows at a given time, and what remains on the
 * sprite after it stops. The fixture cuts frames from one small sheet and gives the sprite a
 * separate original frame, so the picture on show can be read back as a number. The playing tests
 * call startWithTarget, then step with 0 to begin at time zero, then step by chosen amounts; no
 * scheduler or real clock takes part. Most steps land in the middle of a frame, where float
 * rounding cannot tip the result to a neighbour.
 */
#include "engine/action/Animate.h"

#include "MediaFixture.h"
#include "engine/action/Animation.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace tolvane::test;

namespace {

class AnimateTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        // The 64 by 16 sheet holds four 16 pixel squares, at x = 0, 16, 32 and 48.
        Texture2D* sheet =
            TextureCache::getInstance()->addImage(writePng("s.png", 64, 16, 0xFFFFFFFF));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its frames.
        ASSERT_NE(sheet, nullptr);
        for (int i = 0; i < 4; ++i) {
            frames_.push_back(SpriteFrame::createWithTexture(sheet, Rect(i * 16.0f, 0, 16, 16)));
        }
        // Same texture and corner as frame 0 but a smaller rectangle, so only the size tells the
        // two apart in shown().
        original_ = SpriteFrame::createWithTexture(sheet, Rect(0, 0, 8, 8));
        sprite_ = Sprite::createWithSpriteFrame(original_.get());
    }

    // Uses the first count frames, each shown for delay seconds. The index is not checked, so
    // count must not exceed 4.
    Animation* animation(int count, float delay, unsigned loops) {
        std::vector<SpriteFrame*> list;
        for (int i = 0; i < count; ++i) {
            list.push_back(frames_[static_cast<size_t>(i)].get());
        }
        return Animation::createWithSpriteFrames(list, delay, loops);
    }
    // Which of the frames the sprite shows: 0..3, -1 for the original, -2 for anything else.
    int shown() const {
        for (size_t i = 0; i < frames_.size(); ++i) {
            if (sprite_->isFrameDisplayed(frames_[i].get())) {
                return static_cast<int>(i);
            }
        }
        return sprite_->isFrameDisplayed(original_.get()) ? -1 : -2;
    }

    // The fixture holds references of its own, as the lists passed to Animation are made of raw
    // pointers.
    std::vector<RefPtr<SpriteFrame>> frames_;
    RefPtr<SpriteFrame> original_;
    RefPtr<Sprite> sprite_;
};

// The length of the action includes the loops: 3 frames of 0.1 s played 4 times give 1.2 s. The
// Animation reports a single pass even when it loops forever.
TEST_F(AnimateTest, DurationIsFramesTimesDelayTimesLoops) {
    EXPECT_FLOAT_EQ(Animate::create(animation(3, 0.1f, 1))->getDuration(), 0.3f);
    EXPECT_FLOAT_EQ(Animate::create(animation(3, 0.1f, 4))->getDuration(), 1.2f);
    Animation* forever = animation(4, 0.05f, static_cast<unsigned>(-1));
    EXPECT_EQ(forever->getLoops(), Animation::LOOP_FOREVER);
    EXPECT_FLOAT_EQ(forever->getDuration(), 0.2f) << "one pass";
    // With a 32-bit unsigned, -1 becomes 4294967295 loops; times 0.2 s that is about 8.6e8
    // seconds.
    EXPECT_GT(Animate::create(forever)->getDuration(), 1e8f);
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}

TEST_F(AnimateTest, PlaysOnceAndKeepsTheLastFrame) {
    Animate* a = Animate::create(animation(3, 0.1f, 1));
    a->startWithTarget(sprite_.get());
    std::vector<int> seen;
    // The elapsed times are 0, 0.05, 0.15, 0.25 and 0.35 s. The last is past the 0.3 s duration
    // and must hold frame 2, not wrap to frame 0.
    for (float dt : {0.0f, 0.05f, 0.1f, 0.1f, 0.1f}) {
        a->step(dt);
        seen.push_back(shown());
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 1, 2, 2}));
    EXPECT_TRUE(a->isDone());
    a->stop();
    EXPECT_EQ(shown(), 2) << "no restore: the last frame stays";
}

TEST_F(AnimateTest, LoopsStartAgainFromTheFirstFrame) {
    Animate* a = Animate::create(animation(2, 0.1f, 3));
    a->startWithTarget(sprite_.get());
    a->step(0);
    std::vector<int> seen;
    for (int i = 0; i < 6; ++i) {
        a->step(i == 0 ? 0.05f : 0.1f); // mid-frame times 0.05, 0.15, ...
        seen.push_back(shown());
        EXPECT_EQ(a->isDone(), false);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 0, 1, 0, 1}));
    // The sixth step ended at 0.55 s of 0.6 s; this one reaches 0.65 s, so the action is done and
    // stays on the last frame of the last loop.
    a->step(0.1f);
    EXPECT_TRUE(a->isDone());
    EXPECT_EQ(shown(), 1);
}

TEST_F(AnimateTest, ForeverKeepsCyclingAfterManyPasses) {
    Animate* a = Animate::create(animation(4, 0.05f, static_cast<unsigned>(-1)));
    a->startWithTarget(sprite_.get());
    a->step(0);
    // Half a frame, so that the following steps of a whole frame start out far from the frame
    // borders.
    a->step(0.025f);
    for (int i = 0; i < 20 * 60 * 4; ++i) { // a minute of frames at 0.05 s
        a->step(0.05f);
    }
    EXPECT_FALSE(a->isDone());
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        a->step(0.05f);
        seen.push_back(shown());
    }
    // Four consecutive frames, whatever the phase: each follows the one before.
    for (size_t i = 1; i < seen.size(); ++i) {
        // The remainder covers the wrap: after frame 3 comes (3 + 1) % 4 = 0.
        EXPECT_EQ(seen[i], (seen[i - 1] + 1) % 4);
    }
}

TEST_F(AnimateTest, RestoreFlagPutsTheOriginalFrameBack) {
    Animation* anim = animation(2, 0.1f, 1);
    anim->setRestoreOriginalFrame(true);
    Animate* a = Animate::create(anim);
    a->startWithTarget(sprite_.get());
    a->step(0);
    // At 0.15 s of 0.2 s the second frame is on show and the action is still running, so it is
    // stop that brings the original back, not the end of the animation.
    a->step(0.15f);
    EXPECT_EQ(shown(), 1);
    a->stop(); // also what stopping it early by tag does
    EXPECT_EQ(shown(), -1);
}

// The reversed action must work on a frame list of its own, since the forward action still counts
// its three frames afterwards.
TEST_F(AnimateTest, ReversePlaysTheFramesBackwardsWithTheSameTimingAndRestore) {
    Animation* anim = animation(3, 0.1f, 2);
    anim->setRestoreOriginalFrame(true);
    Animate* forwards = Animate::create(anim);
    Animate* a = forwards->reverse();
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->getDuration(), forwards->getDuration());
    EXPECT_EQ(forwards->getAnimation()->getFrameCount(), 3u) << "the original is left as it was";
    a->startWithTarget(sprite_.get());
    a->step(0);
    std::vector<int> seen;
    for (int i = 0; i < 6; ++i) {
        a->step(i == 0 ? 0.05f : 0.1f); // mid-frame times
        seen.push_back(shown());
    }
    // Both loops run backwards, each from frame 2 down to 0.
    EXPECT_EQ(seen, (std::vector<int>{2, 1, 0, 2, 1, 0}));
    a->stop();
    EXPECT_EQ(shown(), -1) << "the restore flag carries over";
}

// Null entries are dropped when the animation is built, so they take up no time in it. An
// animation with no frames has nothing to show, and stepping it must leave the sprite's own frame
// in place.
TEST_F(AnimateTest, MissingFramesAreLeftOutAndAnEmptyAnimationChangesNothing) {
    Animation* anim = Animation::createWithSpriteFrames({nullptr, frames_[3].get(), nullptr}, 0.1f);
    EXPECT_EQ(anim->getFrameCount(), 1u);
    Animate* empty = Animate::create(Animation::create());
    empty->startWithTarget(sprite_.get());
    empty->step(0);
    empty->step(1);
    EXPECT_EQ(shown(), -1);
}

} // namespace
