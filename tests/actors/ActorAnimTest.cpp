// The animation table of an actor: loading slots from patterns and lists, starting them with
// the death lock, sequences and their timing.
#include "actors/Actor.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveBy.h"
#include "tests/actors/ActorTestBase.h"

#include <string>
#include <vector>

namespace tolvane::test {
namespace {

// Seconds per frame: the 15 walk frames take 0.75 s, the 13 death frames 0.65 s.
constexpr float kDelay = 0.05f;
constexpr int LOOP = Actor::kLoopForever;
constexpr int ONCE = Actor::kLoopOnce;

class ActorAnimTest : public ActorTestBase {
protected:
    // The default kind 1 is what the expected log lines show as "type 1".
    Actor* makeActor(int kind = 1, const std::string& first = "frog_walk_01.png") {
        return add(Actor::createActor(kind, first));
    }
};

TEST_F(ActorAnimTest, ANewActorIsCentredAtTheOriginWithEmptySlots) {
    // Created directly rather than through makeActor(), so the checks see what createActor() alone
    // sets up.
    Actor* actor = Actor::createActor(8, "coin_stand_01.png");
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->kind, 8);
    EXPECT_EQ(actor->recordType, 0);
    EXPECT_EQ(actor->currentAnim, 0);
    EXPECT_EQ(actor->step, -99);
    EXPECT_TRUE(shows(actor, "coin_stand_01.png"));
    EXPECT_EQ(actor->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(actor->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(actor->getContentSize(), frame("coin_stand_01.png")->getOriginalSize());
    for (int slot = 0; slot < Actor::kSlotCount; ++slot) {
        EXPECT_EQ(actor->getAnim(slot), nullptr) << slot;
    }
    EXPECT_EQ(actor->clipNode.get(), nullptr);
}

// One expansion of a pattern over first..last. An empty expected list means that the slot must
// stay empty. The text in what becomes the test's name, so it must be unique and made of letters
// and digits.
struct PatternCase {
    const char* what;
    const char* pattern;
    int first;
    int last;
    std::vector<std::string> expected;
};

// GoogleTest finds this by overload and prints the case's name in failures instead of its raw
// bytes.
void PrintTo(const PatternCase& c, std::ostream* os) {
    *os << c.what;
}

class LoadAnimPatternTest : public ActorAnimTest,
                            public ::testing::WithParamInterface<PatternCase> {};

TEST_P(LoadAnimPatternTest, ExpandsTheNumbersAsPrintfDoes) {
    const PatternCase& c = GetParam();
    // Registered before loading, because a name the cache lacks is left out and the case would
    // then fail for the wrong reason.
    for (const char* name : {"fx_7.png", "fx_007.png", "fx_100.png", "fx_-3.png", "fx_7%.png"}) {
        addFixtureFrame(name);
    }
    Actor* actor = makeActor();
    actor->loadAnim(5, c.pattern, c.first, c.last, kDelay, ONCE, false);
    // Returns here because the checks below would look into an animation that does not exist.
    if (c.expected.empty()) {
        EXPECT_EQ(actor->getAnim(5), nullptr);
        EXPECT_FLOAT_EQ(actor->getAnimDuration(5), 0.0f);
        return;
    }
    ASSERT_NE(actor->getAnim(5), nullptr);
    EXPECT_EQ(framesOf(actor, 5), framesNamed(c.expected));
    EXPECT_FLOAT_EQ(actor->getAnimDuration(5), kDelay * static_cast<float>(c.expected.size()));
}

// The edge cases are a range running backwards, 9 to 3, which gives no frames; a width that is
// only a minimum, so "%02d" prints 100 in full; a minus sign; and "%%", which must come out as one
// percent sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadAnimPatternTest,
    ::testing::Values(
        PatternCase{"OneToFifteen", "frog_walk_%02d.png", 1, 15, numbered("frog_walk_", 1, 15)},
        PatternCase{"ThirteenToTwentyThree", "dulvo_jump_%02d.png", 13, 23,
                    numbered("dulvo_jump_", 13, 23)},
        PatternCase{"FirstEqualsLast", "frog_walk_%02d.png", 7, 7, {"frog_walk_07.png"}},
        PatternCase{"FirstAboveLast", "frog_walk_%02d.png", 9, 3, {}},
        PatternCase{"NoWidth", "fx_%d.png", 7, 7, {"fx_7.png"}},
        PatternCase{"ThreeDigits", "fx_%03d.png", 7, 7, {"fx_007.png"}},
        PatternCase{"WiderThanTheWidth", "fx_%02d.png", 100, 100, {"fx_100.png"}},
        PatternCase{"Negative", "fx_%d.png", -3, -3, {"fx_-3.png"}},
        PatternCase{"PercentSign", "fx_%d%%.png", 7, 7, {"fx_7%.png"}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ActorAnimTest, APatternThatWouldReadAnotherArgumentIsRefused) {
    Actor* actor = makeActor();
    // A good load first, so the last check can tell a refusal that keeps the slot from one that
    // clears it.
    actor->loadAnim(1, "frog_walk_%02d.png", 1, 3, kDelay, LOOP, false);
    LogCapture log;
    // In turn: a conversion that would read a string, no conversion at all, two conversions, and a
    // percent sign with nothing after it. Each must be refused with its own log line.
    for (const char* pattern : {"%s_walk_%02d.png", "frog_walk.png", "frog_%d_%d.png", "frog_%"}) {
        actor->loadAnim(1, pattern, 1, 3, kDelay, LOOP, false);
    }
    EXPECT_EQ(log.count("bad frame pattern"), 4u);
    EXPECT_EQ(framesOf(actor, 1), framesNamed(numbered("frog_walk_", 1, 3)))
        << "a refused pattern leaves the slot as it was";
}

TEST_F(ActorAnimTest, ANameOfAHundredCharactersIsLeftOut) {
    const std::string stem(93, 'x'); // stem + "07.png" = 99 characters, + "107.png" = 100
    // Both names are in the cache, so only the length can keep the second one out.
    addFixtureFrame(stem + "07.png");
    addFixtureFrame(stem + "107.png");
    Actor* actor = makeActor();
    LogCapture log;
    actor->loadAnim(5, stem + "%02d.png", 7, 7, kDelay, ONCE, false);
    actor->loadAnim(6, stem + "%02d.png", 107, 107, kDelay, ONCE, false);
    EXPECT_EQ(framesOf(actor, 5), framesNamed({stem + "07.png"}));
    EXPECT_EQ(actor->getAnim(6), nullptr);
    EXPECT_EQ(log.count("too long"), 1u);
}

TEST_F(ActorAnimTest, AFrameTheCacheDoesNotKnowIsLeftOutWithOneLogLine) {
    Actor* actor = makeActor();
    LogCapture log;
    actor->loadAnim(3, {"frog_walk_01.png", "frog_nope_01.png", "frog_walk_02.png"}, kDelay, ONCE,
                    false);
    EXPECT_EQ(framesOf(actor, 3), framesNamed({"frog_walk_01.png", "frog_walk_02.png"}));
    // Duration counts the frames that were found: two of the three names, so 0.1 s.
    EXPECT_FLOAT_EQ(actor->getAnimDuration(3), 2 * kDelay);
    EXPECT_EQ(log.count("frog_nope_01.png"), 1u);

    log.clear();
    // The slot still holds two frames from the load above; a load that finds none must empty it
    // rather than keep them.
    actor->loadAnim(3, {"frog_nope_01.png", "frog_nope_02.png"}, kDelay, ONCE, false);
    EXPECT_EQ(actor->getAnim(3), nullptr) << "an animation of no frames is no animation";
    EXPECT_EQ(log.count("frog_nope_0"), 2u);
}

TEST_F(ActorAnimTest, AListKeepsItsOrderAndRepeatsAndItsSettings) {
    Actor* actor = makeActor();
    // Out of order and with a repeat, so sorting or removing duplicates on the way in would show.
    const std::vector<std::string> names = {"frog_walk_03.png", "frog_walk_01.png",
                                            "frog_walk_03.png"};
    actor->loadAnim(9, names, 0.2f, LOOP, true);
    EXPECT_EQ(framesOf(actor, 9), framesNamed(names));
    ASSERT_NE(actor->getAnim(9), nullptr);
    EXPECT_FLOAT_EQ(actor->getAnim(9)->getDelayPerUnit(), 0.2f);
    EXPECT_EQ(actor->getAnim(9)->getLoops(), engine::Animation::LOOP_FOREVER);
    EXPECT_TRUE(actor->getAnim(9)->getRestoreOriginalFrame());
}

TEST_F(ActorAnimTest, LoadingASlotTwiceKeepsOnlyTheSecond) {
    Actor* actor = makeActor();
    actor->loadAnim(1, "frog_walk_%02d.png", 1, 15, kDelay, LOOP, false);
    actor->loadAnim(1, "frog_die_%02d.png", 1, 13, kDelay, ONCE, false);
    // Frames added to the old ones would give 15 + 13 = 28 instead of 13.
    EXPECT_EQ(framesOf(actor, 1), framesNamed(numbered("frog_die_", 1, 13)));
}

TEST_F(ActorAnimTest, DurationIsOnePassWhateverTheLoopCount) {
    Actor* actor = makeActor();
    actor->loadAnim(1, "harrek_stand_%02d.png", 1, 21, kDelay, ONCE, false);
    actor->loadAnim(4, "harrek_stand_%02d.png", 1, 21, kDelay, LOOP, false);
    // 21 frames of 0.05 s make 1.05 s; the tolerance absorbs float rounding.
    EXPECT_NEAR(actor->getAnimDuration(1), 1.05f, 1e-5f);
    EXPECT_NEAR(actor->getAnimDuration(4), 1.05f, 1e-5f);
    EXPECT_EQ(actor->getAnimDuration(0), 0.0f) << "empty";
    // Asking for the duration of a slot outside the table gives zero, just as an empty slot does.
    EXPECT_EQ(actor->getAnimDuration(21), 0.0f);
    EXPECT_EQ(actor->getAnimDuration(1000), 0.0f);
    EXPECT_EQ(actor->getAnimDuration(-1), 0.0f);
}

TEST_F(ActorAnimTest, SlotsOutsideTheTableAreRefusedWithALogLine) {
    Actor* actor = makeActor();
    LogCapture log;
    // Four calls with a bad slot, two loads and two starts, must give exactly four lines, and the
    // actor's current slot must not move.
    actor->loadAnim(21, "frog_walk_%02d.png", 1, 2, kDelay, ONCE, false);
    actor->loadAnim(-1, {"frog_walk_01.png"}, kDelay, ONCE, false);
    actor->startAnim(21);
    actor->startAnimSequence(-5, 0);
    EXPECT_EQ(log.count("out of range"), 4u);
    EXPECT_EQ(actor->currentAnim, 0);
}

TEST_F(ActorAnimTest, OneFrameForeverHoldsThatFrame) {
    // Starts on a death frame, so seeing the walk frame proves that the slot was played.
    Actor* actor = makeActor(1, "frog_die_01.png");
    actor->loadAnim(0, "frog_walk_%02d.png", 4, 4, kDelay, LOOP, false);
    actor->startAnim(0);
    step();
    EXPECT_TRUE(shows(actor, "frog_walk_04.png"));
    stepSeconds(10);
    EXPECT_TRUE(shows(actor, "frog_walk_04.png"));
    EXPECT_NE(actor->getActionByTag(Actor::kAnimTag), nullptr) << "still running";
}

TEST_F(ActorAnimTest, StartAnimPlaysTheSlotTaggedAndWritesTheDebugLine) {
    Actor* actor = makeActor();
    actor->recordType = 40;
    actor->loadAnim(1, "frog_walk_%02d.png", 1, 15, kDelay, LOOP, false);
    LogCapture log;
    actor->startAnim(1);
    // The line reports the slot that was current before the call, hence "cur 0" although slot 1 is
    // current right after.
    EXPECT_EQ(log.count("aaa72 start anim 1 type 1 sub 40 cur 0"), 1u);
    EXPECT_EQ(actor->currentAnim, 1);
    step();
    EXPECT_TRUE(shows(actor, "frog_walk_01.png"));
    stepSeconds(0.52); // the first frame of an action counts no time
    // 0.52 / 0.05 is 10.4, so ten frames have passed and the eleventh shows.
    EXPECT_TRUE(shows(actor, "frog_walk_11.png"));
    stepSeconds(0.5);
    // 1.02 s in all, less one pass of 0.75 s, leaves 0.27 s: five frames passed, so the sixth
    // shows.
    EXPECT_TRUE(shows(actor, "frog_walk_06.png")) << "a loop starts over";
}

TEST_F(ActorAnimTest, StartAnimStopsOnlyTheTaggedActions) {
    Actor* actor = makeActor();
    actor->loadAnim(1, "frog_walk_%02d.png", 1, 15, kDelay, LOOP, false);
    // Stands in for an earlier animation: it carries the animation tag and must be stopped. The
    // blink has another tag and the move none, so both must survive.
    auto* pending = engine::DelayTime::create(5);
    pending->setTag(Actor::kAnimTag);
    actor->runAction(pending);
    auto* blink = engine::DelayTime::create(5);
    blink->setTag(778);
    actor->runAction(blink);
    actor->runAction(engine::MoveBy::create(5, engine::Vec2(100, 0)));
    actor->startAnim(1);
    EXPECT_EQ(actor->getNumberOfRunningActions(), 3u) << "the new animation, the blink, the move";
    EXPECT_NE(actor->getActionByTag(778), nullptr);
    step(30);
    // The move still has an effect after the start, so it was not merely left in the list.
    EXPECT_GT(actor->getPositionX(), 480.0f);
}

TEST_F(ActorAnimTest, StartingTheRunningSlotAgainRestartsIt) {
    Actor* actor = makeActor();
    actor->loadAnim(1, "frog_walk_%02d.png", 1, 15, kDelay, LOOP, false);
    actor->startAnim(1);
    stepSeconds(0.3);
    EXPECT_FALSE(shows(actor, "frog_walk_01.png"));
    actor->startAnim(1);
    step();
    EXPECT_TRUE(shows(actor, "frog_walk_01.png"));
    // One action, not two: the first run was stopped before the second began.
    EXPECT_EQ(actor->getNumberOfRunningActions(), 1u);
}

TEST_F(ActorAnimTest, AnEmptySlotDoesNothingSilently) {
    Actor* actor = makeActor();
    // Slot 0 is filled on purpose. If the sequence scheduled its second half despite the empty
    // first slot, slot 0 would take over during the final wait.
    actor->loadAnim(0, "frog_walk_%02d.png", 1, 15, kDelay, LOOP, false);
    actor->loadAnim(1, "frog_walk_%02d.png", 1, 15, kDelay, LOOP, false);
    actor->startAnim(1);
    stepSeconds(0.2);
    engine::SpriteFrame* before = actor->getSpriteFrame();
    LogCapture log;
    actor->startAnim(5);
    actor->startAnimSequence(5, 0);
    // An empty slot is left before the debug line is written, unlike a locked one, which still
    // logs.
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(actor->currentAnim, 1);
    EXPECT_EQ(actor->getNumberOfRunningActions(), 1u) << "no pending second half";
    EXPECT_EQ(actor->getSpriteFrame(), before);
    stepSeconds(2);
    EXPECT_EQ(actor->currentAnim, 1) << "slot 0 never took over";
}

// The death lock: once slot 2 has started nothing replaces it.
class DeathLockTest : public ActorAnimTest {
protected:
    // Slot 2 is the death, 0.65 s played once. Slots 0 and 3 are valid animations, so only the
    // lock can keep them from starting.
    void SetUp() override {
        ActorAnimTest::SetUp();
        actor = makeActor();
        actor->loadAnim(0, "frog_walk_%02d.png", 1, 1, kDelay, LOOP, false);
        actor->loadAnim(2, "frog_die_%02d.png", 1, 13, kDelay, ONCE, false);
        actor->loadAnim(3, "frog_walk_%02d.png", 1, 15, kDelay, ONCE, false);
    }
    Actor* actor = nullptr;
};

TEST_F(DeathLockTest, NeitherStartAnimNorASequenceReplacesTheDeath) {
    actor->startAnim(2);
    // 0.3 s is inside the death's 0.65 s, so a replacement would change the frame on screen.
    stepSeconds(0.3);
    engine::SpriteFrame* dying = actor->getSpriteFrame();
    LogCapture log;
    actor->startAnim(0);
    actor->startAnimSequence(3, 0);
    EXPECT_EQ(log.count("aaa72 start anim 0 type 1 sub 0 cur 2"), 1u) << "the line still comes";
    EXPECT_EQ(log.count("aaa75 start anim1 3 anim2 0 type 1 sub 0 cur 2"), 1u);
    EXPECT_EQ(actor->currentAnim, 2);
    EXPECT_EQ(actor->getSpriteFrame(), dying) << "nothing changed on screen";
    // Long enough for the death to end and for a switch after slot 3's 0.75 s to fire, had one
    // been scheduled.
    stepSeconds(2);
    EXPECT_EQ(actor->currentAnim, 2);
    EXPECT_TRUE(shows(actor, "frog_die_13.png")) << "the death ran to its last frame and stays";
}

TEST_F(DeathLockTest, ASequenceWhoseSecondHalfFiresAfterADeathKeepsTheDeath) {
    // The sequence itself starts the death, so its own switch to slot 0, due after 0.65 s, meets
    // the lock.
    actor->startAnimSequence(2, 0);
    stepSeconds(actor->getAnimDuration(2) + 0.5);
    EXPECT_EQ(actor->currentAnim, 2);
    EXPECT_TRUE(shows(actor, "frog_die_13.png"));
    // The switch has fired and been refused, and the death is over, so nothing is left running.
    EXPECT_EQ(actor->getNumberOfRunningActions(), 0u);
}

TEST_F(DeathLockTest, SettingCurrentAnimToMinusOneLiftsTheLock) {
    actor->startAnim(2);
    stepSeconds(1);
    // The lock looks at currentAnim, not at whether the death is still playing: after 1 s the
    // death is long over, yet slot 0 starts only because of this line.
    actor->currentAnim = -1;
    actor->startAnim(0);
    step();
    EXPECT_EQ(actor->currentAnim, 0);
    EXPECT_TRUE(shows(actor, "frog_walk_01.png"));
}

// Slot 4 of 30 frames at 0.05 s (1.5 s) then slot 0.
class SequenceTest : public ActorAnimTest {
protected:
    // Slot 0 holds walk frame 01 alone and slot 1 leaves that frame out, so the picture on screen
    // tells which of them took over.
    void SetUp() override {
        ActorAnimTest::SetUp();
        actor = makeActor(1, "pomfo_shoot_01.png");
        actor->loadAnim(0, "frog_walk_%02d.png", 1, 1, kDelay, LOOP, false);
        actor->loadAnim(1, "frog_walk_%02d.png", 2, 15, kDelay, LOOP, false);
        actor->loadAnim(4, "pomfo_shoot_%02d.png", 1, 30, kDelay, ONCE, false);
    }
    Actor* actor = nullptr;
};

TEST_F(SequenceTest, TheSecondSlotTakesOverAfterOnePassOfTheFirst) {
    LogCapture log;
    actor->startAnimSequence(4, 0);
    EXPECT_EQ(log.count("aaa75 start anim1 4 anim2 0 type 1 sub 0 cur 0"), 1u);
    EXPECT_EQ(actor->currentAnim, 4);
    // 1.48 / 0.05 is 29.6, so the thirtieth and last frame shows just before the switch at 1.5 s.
    stepSeconds(1.48);
    EXPECT_EQ(actor->currentAnim, 4);
    EXPECT_TRUE(shows(actor, "pomfo_shoot_30.png"));
    stepSeconds(0.1);
    EXPECT_EQ(actor->currentAnim, 0);
    // The switch only starts slot 0; its first frame appears on the next step.
    step();
    EXPECT_TRUE(shows(actor, "frog_walk_01.png"));
}

TEST_F(SequenceTest, AStartAnimHalfWayCancelsTheSwitch) {
    actor->startAnimSequence(4, 0);
    stepSeconds(0.5);
    actor->startAnim(1);
    // 2.0 s in all, past the 1.5 s at which the cancelled switch was due.
    stepSeconds(1.5);
    EXPECT_EQ(actor->currentAnim, 1);
    EXPECT_EQ(actor->getNumberOfRunningActions(), 1u);
}

TEST_F(SequenceTest, ALoopingFirstSlotStillHandsOverAfterOnePass) {
    // A looping first slot never ends by itself, so the switch has to be timed by the length of
    // one pass: not yet at 1.45 s, done at 1.55 s.
    actor->loadAnim(4, "pomfo_shoot_%02d.png", 1, 30, kDelay, LOOP, false);
    actor->startAnimSequence(4, 1);
    stepSeconds(1.45);
    EXPECT_EQ(actor->currentAnim, 4);
    stepSeconds(0.1);
    EXPECT_EQ(actor->currentAnim, 1);
}

TEST_F(SequenceTest, ASecondSequenceReplacesThePendingOne) {
    actor->startAnimSequence(4, 0);
    stepSeconds(1.0);
    actor->startAnimSequence(4, 1);
    // 2.0 s in all: after the first sequence's switch at 1.5 s, before the second's at 2.5 s.
    stepSeconds(1.0);
    EXPECT_EQ(actor->currentAnim, 4) << "the first one's switch at 1.5 s is gone";
    stepSeconds(0.6);
    EXPECT_EQ(actor->currentAnim, 1);
}

TEST_F(SequenceTest, PauseHoldsTheAnimationAndItsPendingSwitch) {
    actor->startAnimSequence(4, 0);
    stepSeconds(0.5);
    engine::SpriteFrame* held = actor->getSpriteFrame();
    actor->Pause();
    // Far longer than the 1.0 s left before the switch, so a timer that kept running while paused
    // would be caught.
    stepSeconds(3);
    EXPECT_EQ(actor->getSpriteFrame(), held);
    EXPECT_EQ(actor->currentAnim, 4);
    actor->Resume();
    // Only unpaused time counts: 0.5 + 1.1 = 1.6 s, just past the switch.
    stepSeconds(1.1);
    EXPECT_EQ(actor->currentAnim, 0);
}

} // namespace
} // namespace tolvane::test

namespace tolvane::test {
namespace {

TEST_F(ActorAnimTest, OnDestroyGivesUpOneReference) {
    engine::RefPtr<Actor> held(Actor::createActor(1, "frog_walk_01.png"));
    step(); // the pool lets its reference go
    // Brings the count to two, the RefPtr's and this one. onDestroy() gives up this one, and the
    // RefPtr releases the last when it goes out of scope.
    held->retain();
    ASSERT_EQ(held->getReferenceCount(), 2u);
    held->onDestroy();
    EXPECT_EQ(held->getReferenceCount(), 1u);
}

TEST_F(ActorAnimTest, OnDestroyOfAnActorOnlyItsParentHoldsTakesItOutOfTheTree) {
    Actor* actor = makeActor();
    // Lets the pool drop its reference, so that the parent's is the only one left.
    step();
    ASSERT_EQ(actor->getReferenceCount(), 1u);
    actor->onDestroy();
    // Checked through the scene, since the actor may no longer be touched once its last reference
    // is gone. The step after it runs a frame without the removed child.
    EXPECT_EQ(scene()->getChildrenCount(), 0u) << "no dead child left behind";
    step();
}

} // namespace
} // namespace tolvane::test
