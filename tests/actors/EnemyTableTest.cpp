// The seventeen enemy classes against their catalogue: kind, first frame, which slots are
// filled and with what. The expectations are written out here independently of the tables.
#include "actors/BalanceEnemy.h"
#include "actors/BrakkEnemy.h"
#include "actors/DulvoEnemy.h"
#include "actors/FrogEnemy.h"
#include "actors/GooseEnemy.h"
#include "actors/HarrekEnemy.h"
#include "actors/InvicibleEnemy.h"
#include "actors/KorrelEnemy.h"
#include "actors/MebbinEnemy.h"
#include "actors/NormalEnemy.h"
#include "actors/PlinnaEnemy.h"
#include "actors/PolicemanEnemy.h"
#include "actors/PomfoEnemy.h"
#include "actors/StrongEnemy.h"
#include "actors/StumpingEnemy.h"
#include "actors/TuffleEnemy.h"
#include "actors/WyssaEnemy.h"
#include "engine/scene/ClippingRectangleNode.h"
#include "tests/actors/ActorTestBase.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tolvane::test {
namespace {

// Compares what each enemy class builds with a table written by hand, then looks closer at what
// the table cannot express. One test walks the table and checks the size, duration, end frames and
// loop count of the filled slots, and that the other slots are empty. Since only the first and
// last frames are compared there, the reels that repeat or skip pictures have their own tests with
// the full order. A few animations are also played on a running scene. StumpingEnemy has no row,
// because it takes a kind and fills no slots, so its node tree is checked separately.
constexpr unsigned LOOP = engine::Animation::LOOP_FOREVER;
constexpr unsigned ONCE = 1;

// What one filled slot should hold. The time is for a whole pass, not for one frame: 15 frames at
// 0.05 s give 0.75, while the 29-frame reels at 0.2 s give 5.8. A wrong frame delay therefore
// shows up even when the frame count is right.
struct SlotExpect {
    int frames;
    float seconds;
    const char* firstFrame;
    const char* lastFrame;
    unsigned loops;
};

// One row of the table. The first frame serves twice: it is handed to the factory and is then the
// picture the new enemy must show. It need not belong to slot 0, as the goose's row shows, which
// starts on a stun frame but idles on a walk frame.
struct EnemyCase {
    const char* name;
    std::function<Actor*(const std::string&)> create;
    int kind;
    const char* firstFrame;
    std::map<int, SlotExpect> slots; // every slot not named is empty
};

// Each class has its own static createActor with its own return type. The lambda turns them into
// one callable type that returns a plain Actor pointer, so a single loop can build them all. T
// must derive from Actor and accept a frame name alone.
template <typename T> std::function<Actor*(const std::string&)> factory() {
    return [](const std::string& frame) { return T::createActor(frame); };
}

// clang-format off
const std::vector<EnemyCase>& catalogue() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. Equal first and last names do not mean a single frame: Pomfo's 7 frames run from 01
    // to 04 and back, and the 29-frame reels also end where they began.
    static const std::vector<EnemyCase> cases = {
        {"FrogEnemy", factory<FrogEnemy>(), 1, "frog_walk_01.png", {
            {0, {1, 0.05f, "frog_walk_01.png", "frog_walk_01.png", LOOP}},
            {1, {15, 0.75f, "frog_walk_01.png", "frog_walk_15.png", LOOP}},
            {2, {13, 0.65f, "frog_die_01.png", "frog_die_13.png", ONCE}}}},
        {"GooseEnemy", factory<GooseEnemy>(), 1, "goose_stun_01.png", {
            {0, {1, 0.05f, "goose_walk_01.png", "goose_walk_01.png", LOOP}},
            {1, {12, 0.6f, "goose_walk_01.png", "goose_walk_12.png", LOOP}},
            {2, {17, 0.85f, "goose_die_01.png", "goose_die_17.png", ONCE}},
            {3, {49, 2.45f, "goose_stun_01.png", "goose_stun_49.png", ONCE}}}},
        {"PomfoEnemy", factory<PomfoEnemy>(), 1, "pomfo_shoot_01.png", {
            {0, {7, 0.35f, "pomfo_shoot_01.png", "pomfo_shoot_01.png", LOOP}},
            {1, {7, 0.35f, "pomfo_shoot_01.png", "pomfo_shoot_01.png", LOOP}},
            {4, {30, 1.5f, "pomfo_shoot_01.png", "pomfo_shoot_30.png", ONCE}}}},
        {"TuffleEnemy", factory<TuffleEnemy>(), 1, "tuffle_walk_01.png", {
            {0, {1, 0.05f, "tuffle_walk_01.png", "tuffle_walk_01.png", LOOP}},
            {1, {12, 0.6f, "tuffle_walk_01.png", "tuffle_walk_12.png", LOOP}},
            {2, {11, 0.55f, "tuffle_die_01.png", "tuffle_die_11.png", ONCE}},
            {3, {162, 8.1f, "tuffle_stun_01.png", "tuffle_stun_65.png", ONCE}}}},
        {"HarrekEnemy", factory<HarrekEnemy>(), 1, "harrek_stand_01.png", {
            {0, {21, 1.05f, "harrek_stand_01.png", "harrek_stand_21.png", LOOP}},
            {1, {21, 1.05f, "harrek_stand_01.png", "harrek_stand_21.png", LOOP}},
            {2, {10, 0.5f, "harrek_die_01.png", "harrek_die_10.png", ONCE}},
            {3, {24, 1.2f, "harrek_hit_01.png", "harrek_hit_24.png", ONCE}},
            {4, {21, 1.05f, "harrek_shoot_01.png", "harrek_shoot_21.png", ONCE}}}},
        {"PolicemanEnemy", factory<PolicemanEnemy>(), 1, "policeman_walk_01.png", {
            {0, {1, 0.05f, "policeman_walk_01.png", "policeman_walk_01.png", LOOP}},
            {1, {18, 0.9f, "policeman_walk_01.png", "policeman_walk_18.png", LOOP}},
            {3, {58, 2.9f, "policeman_stun_01.png", "policeman_stun_58.png", ONCE}}}},
        {"WyssaEnemy", factory<WyssaEnemy>(), 1, "wyssa_walk_01.png", {
            {0, {1, 0.05f, "wyssa_walk_01.png", "wyssa_walk_01.png", LOOP}},
            {1, {23, 1.15f, "wyssa_walk_01.png", "wyssa_walk_23.png", LOOP}},
            {11, {21, 1.05f, "wyssa_alarm_01.png", "wyssa_alarm_21.png", ONCE}}}},
        {"BalanceEnemy", factory<BalanceEnemy>(), 1, "balance_walk_sx_01.png", {
            {0, {1, 0.05f, "balance_walk_sx_01.png", "balance_walk_sx_01.png", LOOP}},
            {1, {24, 1.2f, "balance_walk_sx_01.png", "balance_walk_sx_24.png", LOOP}},
            {2, {10, 0.5f, "balance_die_01.png", "balance_die_10.png", ONCE}},
            {3, {19, 0.95f, "balance_warning_01.png", "balance_warning_19.png", ONCE}},
            {4, {23, 1.15f, "balance_shoot_right_01.png", "balance_shoot_right_23.png", ONCE}},
            {14, {23, 1.15f, "balance_shoot_down_01.png", "balance_shoot_down_23.png", ONCE}},
            {15, {23, 1.15f, "balance_shoot_right_01.png", "balance_shoot_right_23.png", ONCE}},
            {16, {23, 1.15f, "balance_shoot_up_01.png", "balance_shoot_up_23.png", ONCE}}}},
        {"MebbinEnemy", factory<MebbinEnemy>(), 1, "mebbin_stand_01.png", {
            {0, {45, 2.25f, "mebbin_stand_01.png", "mebbin_stand_45.png", LOOP}},
            {1, {8, 0.4f, "mebbin_run_01.png", "mebbin_run_08.png", LOOP}},
            {2, {12, 0.6f, "mebbin_die_01.png", "mebbin_die_12.png", ONCE}},
            {3, {28, 1.4f, "mebbin_hit_01.png", "mebbin_hit_28.png", ONCE}},
            {6, {2, 0.2f, "mebbin_hit_27.png", "mebbin_hit_28.png", ONCE}},
            {7, {2, 0.2f, "mebbin_hit_28.png", "mebbin_hit_27.png", ONCE}},
            {17, {31, 1.55f, "mebbin_special_05.png", "mebbin_special_35.png", LOOP}}}},
        {"KorrelEnemy", factory<KorrelEnemy>(), 1, "korrel_walk_01.png", {
            {0, {1, 0.05f, "korrel_walk_01.png", "korrel_walk_01.png", LOOP}},
            {1, {22, 1.1f, "korrel_walk_01.png", "korrel_walk_22.png", LOOP}},
            {2, {13, 0.65f, "korrel_die_01.png", "korrel_die_13.png", ONCE}},
            {3, {29, 5.8f, "korrel_die_01.png", "korrel_die_01.png", ONCE}},
            {4, {50, 2.5f, "korrel_shoot_right_01.png", "korrel_shoot_right_50.png", ONCE}},
            {14, {50, 2.5f, "korrel_shoot_down_01.png", "korrel_shoot_down_50.png", ONCE}},
            {15, {50, 2.5f, "korrel_shoot_right_01.png", "korrel_shoot_right_50.png", ONCE}},
            {16, {50, 2.5f, "korrel_shoot_up_01.png", "korrel_shoot_up_50.png", ONCE}}}},
        {"DulvoEnemy", factory<DulvoEnemy>(), 1, "dulvo_walk_01.png", {
            {0, {1, 0.05f, "dulvo_walk_01.png", "dulvo_walk_01.png", LOOP}},
            {1, {22, 1.1f, "dulvo_walk_01.png", "dulvo_walk_22.png", LOOP}},
            {2, {12, 0.6f, "dulvo_die_01.png", "dulvo_die_12.png", ONCE}},
            {3, {29, 5.8f, "dulvo_die_01.png", "dulvo_die_01.png", ONCE}},
            {4, {30, 1.5f, "dulvo_shoot_01.png", "dulvo_shoot_30.png", ONCE}},
            {6, {12, 0.6f, "dulvo_jump_01.png", "dulvo_jump_12.png", ONCE}},
            {7, {11, 0.55f, "dulvo_jump_13.png", "dulvo_jump_23.png", ONCE}}}},
        {"PlinnaEnemy", factory<PlinnaEnemy>(), 1, "plinna_walk_01.png", {
            {0, {1, 0.05f, "plinna_walk_01.png", "plinna_walk_01.png", LOOP}},
            {1, {11, 0.55f, "plinna_walk_01.png", "plinna_walk_11.png", LOOP}},
            {2, {13, 0.65f, "plinna_die_01.png", "plinna_die_13.png", ONCE}},
            {11, {36, 3.6f, "plinna_alarm_01.png", "plinna_alarm_36.png", ONCE}}}},
        {"BrakkEnemy", factory<BrakkEnemy>(), 1, "brakk_stand_01.png", {
            {0, {25, 1.25f, "brakk_stand_01.png", "brakk_stand_25.png", LOOP}},
            {1, {23, 1.15f, "brakk_walk_01.png", "brakk_walk_23.png", LOOP}},
            {2, {70, 3.5f, "brakk_die_01.png", "brakk_die_70.png", ONCE}},
            {3, {19, 0.95f, "brakk_hit_01.png", "brakk_hit_19.png", ONCE}},
            {4, {20, 1.0f, "brakk_shoot_01.png", "brakk_shoot_20.png", ONCE}},
            {10, {33, 1.65f, "brakk_warning_01.png", "brakk_warning_33.png", ONCE}},
            {17, {59, 2.95f, "brakk_shoot_01.png", "brakk_shoot_59.png", ONCE}}}},
        {"NormalEnemy", factory<NormalEnemy>(), 1, "normal_walk_01.png", {
            {0, {1, 0.05f, "normal_walk_01.png", "normal_walk_01.png", LOOP}},
            {1, {21, 1.05f, "normal_walk_01.png", "normal_walk_21.png", LOOP}},
            {2, {11, 0.55f, "normal_die_01.png", "normal_die_11.png", ONCE}},
            {4, {1, 0.05f, "normal_walk_01.png", "normal_walk_01.png", LOOP}}}},
        {"StrongEnemy", factory<StrongEnemy>(), 2, "harrek_stand_01.png", {
            {0, {1, 0.05f, "harrek_stand_01.png", "harrek_stand_01.png", LOOP}},
            {1, {21, 1.05f, "harrek_stand_01.png", "harrek_stand_21.png", LOOP}},
            {2, {11, 0.55f, "harrek_die_01.png", "harrek_die_11.png", ONCE}},
            {3, {29, 5.8f, "harrek_die_01.png", "harrek_die_01.png", ONCE}},
            {4, {21, 1.05f, "harrek_shoot_01.png", "harrek_shoot_21.png", ONCE}}}},
        {"InvicibleEnemy", factory<InvicibleEnemy>(), 3, "invincible_walk_01.png", {
            {0, {1, 0.1f, "invincible_walk_01.png", "invincible_walk_01.png", LOOP}},
            {1, {21, 2.1f, "invincible_walk_01.png", "invincible_walk_21.png", LOOP}}}},
    };
    return cases;
}
// clang-format on

class EnemyTableTest : public ActorTestBase {};

TEST_F(EnemyTableTest, EveryClassMatchesItsCatalogueRow) {
    for (const EnemyCase& c : catalogue()) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each class, so a missing frame is reported under the class that
        // asked for it.
        LogCapture log;
        Actor* enemy = c.create(c.firstFrame);
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(enemy->kind, c.kind);
        // The state straight after creation, before any animation is started. The current slot
        // already reads 0 although nothing runs yet.
        EXPECT_EQ(enemy->recordType, 0);
        EXPECT_EQ(enemy->currentAnim, 0);
        EXPECT_EQ(enemy->step, -99);
        EXPECT_TRUE(shows(enemy, c.firstFrame)) << "shows the frame it was given";
        EXPECT_EQ(log.count("missing"), 0u) << "every frame is in the pack";
        // Goes through all slots and not just the ones in the row, so an animation that lands in a
        // wrong or extra slot fails as well.
        for (int slot = 0; slot < Actor::kSlotCount; ++slot) {
            SCOPED_TRACE("slot " + std::to_string(slot));
            const engine::Animation* anim = enemy->getAnim(slot);
            auto it = c.slots.find(slot);
            if (it == c.slots.end()) {
                EXPECT_EQ(anim, nullptr) << "should be empty";
                // Asking an empty slot for its duration is allowed and gives 0.
                EXPECT_EQ(enemy->getAnimDuration(slot), 0.0f);
                continue;
            }
            const SlotExpect& e = it->second;
            ASSERT_NE(anim, nullptr);
            // Must stop the test on a mismatch: front() and back() below need at least one frame,
            // and each row expects one or more.
            ASSERT_EQ(static_cast<int>(anim->getFrameCount()), e.frames);
            EXPECT_NEAR(enemy->getAnimDuration(slot), e.seconds, 1e-4f);
            // Compares pointers, not names: the animation has to hold the very frame object that
            // the lookup by name returns.
            EXPECT_EQ(anim->getFrames().front().get(), frame(e.firstFrame));
            EXPECT_EQ(anim->getFrames().back().get(), frame(e.lastFrame));
            EXPECT_EQ(anim->getLoops(), e.loops);
            // After a single pass the sprite should stay on the last picture, such as the end of a
            // death, and not jump back to the one it had before.
            EXPECT_FALSE(anim->getRestoreOriginalFrame());
        }
    }
}

// Three classes share this order of pictures under different prefixes, so the reel is built once
// without the prefix. Their table rows only show that it has 29 frames and begins and ends with
// 01, which many wrong orders would also satisfy.
TEST_F(EnemyTableTest, TheStunReelSwingsBetween04And05TenTimes) {
    std::vector<std::string> reel;
    for (const char* n : {"01", "02", "03", "04", "05"}) {
        reel.push_back(std::string("die_") + n);
    }
    // The way up has already shown 04 and 05 once, so these ten pairs come on top of it. The total
    // is 5 + 20 + 4 = 29 frames.
    for (int i = 0; i < 10; ++i) {
        reel.push_back("die_04");
        reel.push_back("die_05");
    }
    for (const char* n : {"04", "03", "02", "01"}) {
        reel.push_back(std::string("die_") + n);
    }
    // Guards the expectation itself, so that a slip in the loops above is not blamed on the
    // enemies.
    ASSERT_EQ(reel.size(), 29u);
    const std::pair<Actor*, std::string> enemies[] = {
        {KorrelEnemy::createActor("korrel_walk_01.png"), "korrel_"},
        {DulvoEnemy::createActor("dulvo_walk_01.png"), "dulvo_"},
        {StrongEnemy::createActor("harrek_stand_01.png"), "harrek_"}};
    for (const auto& [enemy, prefix] : enemies) {
        std::vector<std::string> names;
        for (const auto& r : reel) {
            names.push_back(prefix + r + ".png");
        }
        EXPECT_EQ(framesOf(enemy, 3), framesNamed(names)) << prefix;
        // The slow delay belongs to this reel: 29 frames at 0.2 s make the 5.8 s in the table.
        EXPECT_FLOAT_EQ(enemy->getAnim(3)->getDelayPerUnit(), 0.2f) << prefix;
    }
}

// The reel leaves out pictures 03 to 07 and repeats 08 to 58 before it runs out through 59 to 65.
// That makes 2 + 3 * 51 + 7 = 162 frames, the count in the table, although the highest picture
// number is 65.
TEST_F(EnemyTableTest, TuffleReelsThroughItsMiddleThreeTimes) {
    TuffleEnemy* tuffle = TuffleEnemy::createActor("tuffle_walk_01.png");
    std::vector<std::string> names = {"tuffle_stun_01.png", "tuffle_stun_02.png"};
    char name[32];
    for (int pass = 0; pass < 3; ++pass) {
        for (int n = 8; n <= 58; ++n) {
            // The two-digit padding matters for 8 and 9, whose pictures are named 08 and 09.
            std::snprintf(name, sizeof name, "tuffle_stun_%02d.png", n);
            names.push_back(name);
        }
    }
    for (int n = 59; n <= 65; ++n) {
        std::snprintf(name, sizeof name, "tuffle_stun_%02d.png", n);
        names.push_back(name);
    }
    EXPECT_EQ(framesOf(tuffle, 3), framesNamed(names));
}

// Checks the order in the slots first and then what is really drawn, because the seam between two
// passes can only be seen while the animation runs.
TEST_F(EnemyTableTest, PomfoRunsBackAndForthThenAgainFrom01) {
    PomfoEnemy* pomfo = add(PomfoEnemy::createActor("pomfo_shoot_01.png"));
    const std::vector<std::string> there = {
        "pomfo_shoot_01.png", "pomfo_shoot_02.png", "pomfo_shoot_03.png", "pomfo_shoot_04.png",
        "pomfo_shoot_03.png", "pomfo_shoot_02.png", "pomfo_shoot_01.png"};
    EXPECT_EQ(framesOf(pomfo, 0), framesNamed(there));
    EXPECT_EQ(framesOf(pomfo, 1), framesNamed(there));
    // On screen: three frames of each picture at 60 per second, twice round.
    pomfo->startAnim(0);
    std::vector<engine::SpriteFrame*> seen;
    // Two passes of 7 frames. A frame lasts 0.05 s, which is 3 steps at 60 per second, so this
    // comes to 42 steps.
    for (int i = 0; i < 2 * 7 * 3; ++i) {
        step();
        // Records a picture only when it changes, so the list gives the order of pictures and not
        // how long each one stays.
        if (seen.empty() || seen.back() != pomfo->getSpriteFrame()) {
            seen.push_back(pomfo->getSpriteFrame());
        }
    }
    // Two passes have 14 frames, but the 01 that ends the first and the 01 that starts the second
    // merge into one entry, which leaves 13.
    std::vector<engine::SpriteFrame*> expected = framesNamed(
        {"pomfo_shoot_01.png", "pomfo_shoot_02.png", "pomfo_shoot_03.png", "pomfo_shoot_04.png",
         "pomfo_shoot_03.png", "pomfo_shoot_02.png", "pomfo_shoot_01.png", "pomfo_shoot_02.png",
         "pomfo_shoot_03.png", "pomfo_shoot_04.png", "pomfo_shoot_03.png", "pomfo_shoot_02.png",
         "pomfo_shoot_01.png"});
    EXPECT_EQ(seen, expected) << "01 at the end of one pass runs into 01 of the next";
}

TEST_F(EnemyTableTest, MebbinSpecialStartsAt05AndLoops) {
    MebbinEnemy* mebbin = add(MebbinEnemy::createActor("mebbin_stand_01.png"));
    mebbin->startAnim(17);
    step();
    EXPECT_TRUE(shows(mebbin, "mebbin_special_05.png"));
    // A pass is 31 frames at 0.05 s, or 1.55 s. Waiting 1.56 s goes just past its end and lands
    // within the first frame of the next pass. An animation that stopped after one pass would show
    // picture 35 here.
    stepSeconds(1.56);
    EXPECT_TRUE(shows(mebbin, "mebbin_special_05.png")) << "round again";
    EXPECT_EQ(mebbin->currentAnim, 17);
}

TEST_F(EnemyTableTest, AGooseShowsItsStunFrameUntilSlot0Starts) {
    GooseEnemy* goose = add(GooseEnemy::createActor("goose_stun_01.png"));
    // No animation has been started, so ten steps on the running scene must leave the picture from
    // creation alone.
    step(10);
    EXPECT_TRUE(shows(goose, "goose_stun_01.png"));
    // The current slot is 0 from creation on, so this start must take effect even though the
    // number does not change.
    goose->startAnim(0);
    step();
    EXPECT_TRUE(shows(goose, "goose_walk_01.png"));
    // Half a second is ten times the length of the one-frame loop, so the pose has to hold across
    // many restarts.
    step(30);
    EXPECT_TRUE(shows(goose, "goose_walk_01.png")) << "a one-frame idle pose";
}

TEST_F(EnemyTableTest, StumpingEnemyIsTheShadowWithABallAndItsReflectionInAClip) {
    StumpingEnemy* stamp = StumpingEnemy::createActor(18, "ball_shadow.png");
    ASSERT_NE(stamp, nullptr);
    EXPECT_EQ(stamp->kind, 18);
    EXPECT_TRUE(shows(stamp, "ball_shadow.png"));
    // This enemy is put together from nodes and not from slots, so even the idle slot stays empty.
    for (int slot = 0; slot < Actor::kSlotCount; ++slot) {
        EXPECT_EQ(stamp->getAnim(slot), nullptr) << slot;
    }
    // These three stop the test if a node is missing, because the checks below go straight through
    // the pointers.
    ASSERT_NE(stamp->clipNode.get(), nullptr);
    ASSERT_NE(stamp->ball.get(), nullptr);
    ASSERT_NE(stamp->ballMirror.get(), nullptr);
    const engine::Size ballSize = frame("ball.png")->getOriginalSize();
    EXPECT_EQ(stamp->ball->getSpriteFrame(), frame("ball.png"));
    EXPECT_EQ(stamp->ball->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(stamp->ball->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(stamp->ballMirror->getSpriteFrame(), frame("ball.png"));
    EXPECT_EQ(stamp->ballMirror->getScaleX(), 1.0f);
    EXPECT_EQ(stamp->ballMirror->getScaleY(), -1.0f);
    // Flipped about its top edge and placed at the ball's height h, the reflection covers h to 2h.
    // The clip shows only 0 to h, so at first the ball fills it and the reflection lies just
    // outside, edge to edge with the ball.
    EXPECT_EQ(stamp->ballMirror->getAnchorPoint(), engine::Vec2(0, 1));
    EXPECT_EQ(stamp->ballMirror->getPosition(), engine::Vec2(0, ballSize.height));

    engine::ClippingRectangleNode* clip = stamp->clipNode.get();
    EXPECT_EQ(clip->getParent(), stamp);
    EXPECT_TRUE(clip->isVisible());
    EXPECT_EQ(clip->getContentSize(), ballSize);
    // The clip hangs from a point in the middle of its width and slightly above its bottom edge: 5
    // units up for a picture 100 high.
    EXPECT_EQ(clip->getAnchorPoint(), engine::Vec2(0.5f, 0.05f));
    const engine::Rect region = clip->getClippingRegion();
    EXPECT_EQ(region.origin, engine::Vec2(0, 0));
    EXPECT_EQ(region.size, ballSize);
    // The count has to be right before the children are read by index. Their order also matters,
    // with the ball first and the reflection after it.
    ASSERT_EQ(clip->getChildrenCount(), 2u);
    EXPECT_EQ(clip->getChildren()[0], stamp->ball.get());
    EXPECT_EQ(clip->getChildren()[1], stamp->ballMirror.get());

    // Any kind the caller gives is kept.
    EXPECT_EQ(StumpingEnemy::createActor(7, "ball_shadow.png")->kind, 7);
}

} // namespace
} // namespace tolvane::test
