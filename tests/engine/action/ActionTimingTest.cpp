/*
 * These tests drive engine actions frame by frame on a headless scene and check where nodes end
 * up, how many frames that takes and how often callbacks fire. The fixture puts one node in a
 * running scene; a test starts actions on it, advances time with step, and framesUntilIdle reports
 * when the node has none left. A parameter table covers the end state of many action types, and
 * the single tests cover timing, order, tags, removal during an update, cloning and list building.
 * Expected frame counts rest on a 1/60 s frame and on the first step only showing an action's
 * start, so a duration of n frames needs about n + 1 steps.
 */
#include "engine/action/ActionManager.h"
#include "engine/action/Actions.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "tests/support/CaseName.h"
#include "tests/support/HeadlessTest.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace engine;

class ActionTest : public tolvane::test::HeadlessTest {
protected:
    // The base fixture is set up first, then the node joins the scene before the scene runs. The
    // tests keep using both through raw pointers over many frames, so the node has to stay in the
    // running scene.
    void SetUp() override {
        HeadlessTest::SetUp();
        scene = Scene::create();
        node = Node::create();
        scene->addChild(node);
        runScene(scene);
    }
    // Frames until the node has no actions left (at most `limit`).
    int framesUntilIdle(int limit = 1000) {
        for (int i = 1; i <= limit; ++i) {
            // Steps before it looks, so even an idle node costs one frame and the smallest result
            // is 1. Only `node` is watched; actions on other nodes may still be running when this
            // returns.
            step();
            if (node->getNumberOfRunningActions() == 0) {
                return i;
            }
        }
        // Still busy after `limit` frames. Callers that need a finished action assert a result
        // above 0, which turns an endless action into a failure instead of a hang.
        return -1;
    }

    Scene* scene = nullptr;
    Node* node = nullptr;
};

// What a node looks like after an action ran to its end.
struct EndState {
    // The defaults describe an untouched node. Cases fill the fields by position, so a row names
    // everything up to the last value it changes: {{0, 0}, 1, 1, 0, 150} changes the opacity
    // alone.
    Vec2 position{0, 0};
    float scaleX = 1;
    float scaleY = 1;
    float rotation = 0;
    int opacity = 255;
    bool visible = true;
};

struct EndCase {
    const char* name;
    // Sets the node's starting state; nullptr gives an empty function, which the test skips.
    std::function<void(Node*)> prepare;
    // A factory rather than a ready action, because the table is built when the tests are
    // registered, before a fixture has set up the engine.
    std::function<FiniteTimeAction*()> make;
    EndState end;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

// ActionTest is already a test fixture, so only the parameter interface is mixed in; TEST_P needs
// both.
class ActionEndStateTest : public ActionTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ActionEndStateTest, ReachesItsEndExactly) {
    const auto& c = GetParam();
    if (c.prepare) {
        c.prepare(node);
    }
    // The action is made after prepare has run, so relative actions start from the prepared state.
    node->runAction(c.make());
    // The end values mean something only once the action has finished, so a timeout stops the test
    // here.
    ASSERT_GT(framesUntilIdle(), 0) << c.name;
    EXPECT_FLOAT_EQ(node->getPositionX(), c.end.position.x) << c.name;
    EXPECT_FLOAT_EQ(node->getPositionY(), c.end.position.y) << c.name;
    EXPECT_FLOAT_EQ(node->getScaleX(), c.end.scaleX) << c.name;
    EXPECT_FLOAT_EQ(node->getScaleY(), c.end.scaleY) << c.name;
    EXPECT_NEAR(node->getRotation(), c.end.rotation, 1e-4) << c.name;
    EXPECT_EQ(node->getOpacity(), c.end.opacity) << c.name;
    EXPECT_EQ(node->isVisible(), c.end.visible) << c.name;
}

void at(Node* n, float x, float y) {
    n->setPosition(x, y);
}

// "By" rows add to or multiply the prepared state: MoveBy goes from (5, 5) to (105, -35), ScaleBy
// 0.5 turns (2, 3) into (1, 1.5). Rotation is not wrapped: RotateBy ends at 10 + 350 = 360, and
// RotateTo from 350 to 10 turns 20 degrees forward and ends at 370, not at 10. Show and Hide
// change nothing but the visible flag.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActionEndStateTest,
    ::testing::Values(
        EndCase{"MoveTo",
                [](Node* n) { at(n, 5, 5); },
                [] {
                    return MoveTo::create(0.5f, {100, -40});
                },
                {{100, -40}}},
        EndCase{"MoveBy",
                [](Node* n) { at(n, 5, 5); },
                [] {
                    return MoveBy::create(0.5f, {100, -40});
                },
                {{105, -35}}},
        EndCase{
            "ScaleTo", nullptr, [] { return ScaleTo::create(0.3f, 2.5f); }, {{0, 0}, 2.5f, 2.5f}},
        EndCase{"ScaleTo mirrored",
                nullptr,
                [] { return ScaleTo::create(0.3f, -1.0f, 0.5f); },
                {{0, 0}, -1.0f, 0.5f}},
        EndCase{"ScaleBy",
                [](Node* n) { n->setScale(2, 3); },
                [] { return ScaleBy::create(0.3f, 0.5f); },
                {{0, 0}, 1.0f, 1.5f}},
        EndCase{"RotateBy",
                [](Node* n) { n->setRotation(10); },
                [] { return RotateBy::create(0.3f, 350); },
                {{0, 0}, 1, 1, 360}},
        EndCase{"RotateTo takes the short way",
                [](Node* n) { n->setRotation(350); },
                [] { return RotateTo::create(0.3f, 10); },
                {{0, 0}, 1, 1, 370}},
        EndCase{"FadeOut", nullptr, [] { return FadeOut::create(0.2f); }, {{0, 0}, 1, 1, 0, 0}},
        EndCase{"FadeIn",
                [](Node* n) { n->setOpacity(0); },
                [] { return FadeIn::create(0.2f); },
                {{0, 0}, 1, 1, 0, 255}},
        EndCase{
            "FadeTo", nullptr, [] { return FadeTo::create(0.2f, 150); }, {{0, 0}, 1, 1, 0, 150}},
        EndCase{"Hide", nullptr, [] { return Hide::create(); }, {{0, 0}, 1, 1, 0, 255, false}},
        EndCase{"Show",
                [](Node* n) { n->setVisible(false); },
                [] { return Show::create(); },
                {{0, 0}, 1, 1, 0, 255, true}},
        EndCase{"Place",
                nullptr,
                [] {
                    return Place::create({7, 8});
                },
                {{7, 8}}},
        EndCase{"Sequence of moves",
                nullptr,
                [] {
                    // The absolute move comes last and overrides the (10, 20) reached before it.
                    // Run first instead, it would leave the node at (5, 15), so the row also
                    // checks the order.
                    return Sequence::create({MoveBy::create(0.2f, {10, 0}),
                                             MoveBy::create(0.3f, {0, 20}),
                                             MoveTo::create(0.1f, {-5, -5})});
                },
                {{-5, -5}}},
        EndCase{
            "Spawn of move and fade",
            nullptr,
            [] {
                // The fade is done at 0.2 s while the move goes on to 0.5 s; the opacity has to
                // stay at 100 for the remaining time.
                return Spawn::create({MoveBy::create(0.5f, {30, 30}), FadeTo::create(0.2f, 100)});
            },
            {{30, 30}, 1, 1, 0, 100}},
        EndCase{"Repeat of a move",
                nullptr,
                [] {
                    // Each round starts where the last one ended: 4 times (10, 1) is (40, 4).
                    return Repeat::create(MoveBy::create(0.1f, {10, 1}), 4);
                },
                {{40, 4}}},
        EndCase{"Repeat of a sequence",
                nullptr,
                [] {
                    // Each half of the sequence lasts only three frames, so the rounds change over
                    // often; a skipped or doubled move would show as 4 or 6 instead of 5.
                    return Repeat::create(
                        Sequence::create({MoveBy::create(0.05f, {1, 0}), DelayTime::create(0.05f)}),
                        5);
                },
                {{5, 0}}},
        EndCase{"EaseExponentialIn",
                nullptr,
                [] {
                    // An eased action must still land on its target. A curve that stopped at 0.999
                    // would leave x at 49.95 instead of 50.
                    return EaseExponentialIn::create(MoveTo::create(0.3f, {50, 60}));
                },
                {{50, 60}}},
        EndCase{"EaseExponentialOut",
                nullptr,
                [] {
                    return EaseExponentialOut::create(MoveTo::create(0.3f, {50, 60}));
                },
                {{50, 60}}},
        EndCase{"EaseExponentialInOut",
                nullptr,
                [] {
                    return EaseExponentialInOut::create(MoveTo::create(0.3f, {50, 60}));
                },
                {{50, 60}}},
        EndCase{"EaseSineIn",
                nullptr,
                [] {
                    return EaseSineIn::create(MoveTo::create(0.3f, {50, 60}));
                },
                {{50, 60}}},
        EndCase{"EaseSineOut",
                nullptr,
                [] {
                    return EaseSineOut::create(MoveTo::create(0.3f, {50, 60}));
                },
                {{50, 60}}},
        EndCase{"EaseSineInOut",
                nullptr,
                [] {
                    return EaseSineInOut::create(MoveTo::create(0.3f, {50, 60}));
                },
                {{50, 60}}},
        EndCase{"EaseBackIn",
                nullptr,
                [] { return EaseBackIn::create(ScaleTo::create(0.3f, 2.0f)); },
                {{0, 0}, 2, 2}},
        EndCase{"EaseBackOut",
                nullptr,
                [] { return EaseBackOut::create(ScaleTo::create(0.3f, 2.0f)); },
                {{0, 0}, 2, 2}},
        EndCase{"EaseBackInOut",
                nullptr,
                [] { return EaseBackInOut::create(ScaleTo::create(0.3f, 2.0f)); },
                {{0, 0}, 2, 2}}),
    tolvane::test::CaseName{});

// Every curve starts at 0 and ends at 1; the back curves leave [0, 1] in between.
TEST(EaseCurveTest, EndPointsAreExact) {
    auto* move = MoveBy::create(1, {1, 0});
    // Each curve gets its own clone of the move, and the RefPtr array holds the eases for the
    // whole test.
    RefPtr<ActionEase> eases[] = {
        EaseExponentialIn::create(move->clone()),    EaseExponentialOut::create(move->clone()),
        EaseExponentialInOut::create(move->clone()), EaseSineIn::create(move->clone()),
        EaseSineOut::create(move->clone()),          EaseSineInOut::create(move->clone()),
        EaseBackIn::create(move->clone()),           EaseBackOut::create(move->clone()),
        EaseBackInOut::create(move->clone()),        EaseIn::create(move->clone(), 3),
        EaseOut::create(move->clone(), 3),           EaseInOut::create(move->clone(), 3)};
    for (auto& e : eases) {
        // Compared exactly, without a tolerance: an eased action shows whatever the curve returns
        // at its ends.
        EXPECT_EQ(e->ease(0.0f), 0.0f);
        EXPECT_EQ(e->ease(1.0f), 1.0f);
    }
    EXPECT_LT(EaseBackIn::create(move->clone())->ease(0.2f), 0.0f);
    EXPECT_GT(EaseBackOut::create(move->clone())->ease(0.8f), 1.0f);
    // The usual exponential curve is 2 to the power -5, about 0.031, at half time; its mirror
    // image gives about 0.969.
    EXPECT_LT(EaseExponentialIn::create(move->clone())->ease(0.5f), 0.05f);
    EXPECT_GT(EaseExponentialOut::create(move->clone())->ease(0.5f), 0.95f);
    EXPECT_NEAR(EaseSineInOut::create(move->clone())->ease(0.5f), 0.5f, 1e-6);
    // This test has no fixture and steps no frames, so it empties the autorelease pool itself.
    engine::AutoreleasePool::current()->clear();
}

TEST_F(ActionTest, IntervalShowsItsStartFirstAndEndsTheFrameAfterItsDuration) {
    node->runAction(MoveBy::create(0.5f, {30, 0})); // 30 frames
    step();
    EXPECT_NEAR(node->getPositionX(), 0, 1e-3); // the first step shows t = 0
    // 15 frames are 0.25 s, half of the duration, so half of the 30 units.
    step(15);
    EXPECT_NEAR(node->getPositionX(), 15, 1e-3);
    // Counts from here on, not from the start of the action: 0.25 s are left.
    const int rest = framesUntilIdle();
    // 30 frame times after the first step, give or take the rounding of 1/60.
    EXPECT_GE(rest, 15);
    EXPECT_LE(rest, 16);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30);
}

TEST_F(ActionTest, SequenceRunsInOrderAndCallbacksFireOnTime) {
    std::vector<std::string> order;
    int frame = 0;
    int callFrame = -1;
    // The callbacks capture locals by reference, which holds because the loop below runs the
    // sequence to its end inside this test.
    node->runAction(Sequence::create({
        CallFunc::create([&] { order.push_back("first"); }),
        DelayTime::create(0.5f),
        CallFunc::create([&] {
            order.push_back("second");
            callFrame = frame;
        }),
        MoveBy::create(0.1f, {6, 0}),
        CallFunc::create([&] { order.push_back("third"); }),
    }));
    while (node->getNumberOfRunningActions() > 0 && frame < 200) {
        // Counted before the step, so a callback sees the number of the frame it runs in, starting
        // at 1.
        ++frame;
        step();
    }
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third"}));
    // The first frame starts the sequence and 0.5 s is 30 more, which makes 31; rounding of 1/60
    // can push it to 32.
    EXPECT_GE(callFrame, 31);
    EXPECT_LE(callFrame, 32);
    EXPECT_FLOAT_EQ(node->getPositionX(), 6);
}

TEST_F(ActionTest, RepeatCallsItsCallbackTheGivenNumberOfTimes) {
    int calls = 0;
    node->runAction(Repeat::create(
        Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })}), 3));
    framesUntilIdle();
    EXPECT_EQ(calls, 3);

    calls = 0;
    // A callback takes no time, so this covers repeating an action of zero length, where progress
    // cannot be measured by elapsed time.
    node->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 4));
    framesUntilIdle();
    EXPECT_EQ(calls, 4);
}

TEST_F(ActionTest, RepeatForeverKeepsItsRhythm) {
    int calls = 0;
    node->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.25f), CallFunc::create([&] { ++calls; })})));
    // After the starting frame, 240 frames make 4 s, or 16 rounds of 0.25 s. The last round may
    // fall just short through rounding, hence 15 or 16.
    step(60 * 4 + 1); // four seconds
    EXPECT_GE(calls, 15);
    EXPECT_LE(calls, 16);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, TagsFindAndStopActions) {
    // Returns the action so that it can be tagged inside the runAction call.
    auto tagged = [](FiniteTimeAction* a, int tag) {
        a->setTag(tag);
        return a;
    };
    node->runAction(tagged(MoveBy::create(1, {1, 0}), 777));
    node->runAction(tagged(FadeOut::create(1), 777));
    node->runAction(tagged(RotateBy::create(1, 90), 778));
    // This one carries no tag from the test and has to survive both stops by tag.
    node->runAction(ScaleTo::create(1, 2));
    EXPECT_EQ(node->getNumberOfRunningActions(), 4u);
    EXPECT_EQ(node->getActionByTag(778)->getTag(), 778);
    EXPECT_EQ(node->getActionByTag(5), nullptr);
    node->stopActionByTag(777); // only the first one
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
    node->runAction(tagged(MoveBy::create(1, {1, 0}), 777));
    node->stopAllActionsByTag(777);
    // No frame is stepped here, so nothing finishes by itself: 4 - 1 + 1 - 2 leaves the 778 turn
    // and the untagged scale.
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(node->getActionByTag(777), nullptr);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ActionThatStopsItself) {
    int after = 0;
    // Captured by reference, because the callback is built before runAction returns the pointer it
    // has to stop.
    Action* self = nullptr;
    self = node->runAction(Sequence::create(
        {CallFunc::create([&] { node->stopAction(self); }), CallFunc::create([&] { ++after; })}));
    step(5);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // The sequence finishes the frame it was in; nothing runs in later frames.
    EXPECT_LE(after, 1);
}

TEST_F(ActionTest, ActionThatStopsItsTargetsOtherActions) {
    // One action is added before the stopping sequence and one after it, so the list loses entries
    // on both sides of the one being run.
    node->runAction(MoveBy::create(1, {100, 0}));
    node->runAction(Sequence::create(
        {DelayTime::create(0.1f), CallFunc::create([&] { node->stopAllActions(); })}));
    node->runAction(FadeOut::create(1));
    step(20);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Snapshots taken after the stop; 20 further frames must leave them exactly equal.
    const float x = node->getPositionX();
    const int opacity = node->getOpacity();
    step(20);
    EXPECT_EQ(node->getPositionX(), x);
    EXPECT_EQ(node->getOpacity(), opacity);
}

TEST_F(ActionTest, ActionThatRemovesItsTarget) {
    Node* other = Node::create();
    scene->addChild(other);
    int later = 0;
    other->runAction(Sequence::create(
        {DelayTime::create(0.05f), RemoveSelf::create(), CallFunc::create([&] { ++later; })}));
    // A second, endless action on the same node has to go away with it, although it would never
    // finish by itself.
    other->runAction(RepeatForever::create(MoveBy::create(0.1f, {1, 0})));
    step(10);
    EXPECT_EQ(scene->getChildrenCount(), 1u); // only `node` remains
    EXPECT_EQ(later, 1);                      // the rest of the sequence still ran in that frame
    // More frames after the removal show that no leftover action still reaches for the removed
    // node, which the test no longer touches either.
    step(10);
}

TEST_F(ActionTest, CallbackRemovingAnotherNodeWithActions) {
    Node* victim = Node::create();
    scene->addChild(victim);
    victim->runAction(RepeatForever::create(RotateBy::create(0.1f, 10)));
    // Removes a different node while the manager is in the middle of its update.
    node->runAction(CallFunc::create([&] { victim->removeFromParent(); }));
    step(3);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    // Counted over the whole manager: the victim's endless turn is gone and the callback action
    // has finished.
    EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, MoveByAddsToMovesMadeMeanwhile) {
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    // 60 units in 60 frames is one unit per frame. The first step shows the start, so x is 30
    // here.
    step(31);
    node->setPositionY(100);
    node->setPositionX(node->getPositionX() + 1000);
    framesUntilIdle();
    // 30 + 1000 + the 30 units still to go. A move that recomputed its position from the start
    // point would end at 60 and lose the jump.
    EXPECT_NEAR(node->getPositionX(), 1060, 1e-3);
    EXPECT_FLOAT_EQ(node->getPositionY(), 100);
}

TEST_F(ActionTest, RotateByAddsToTurnsMadeMeanwhile) {
    // Two endless turns of 360 degrees in 6 s on one node make one turn every 3 s.
    node->runAction(RepeatForever::create(RotateBy::create(6.0f, 360)));
    node->runAction(RepeatForever::create(RotateBy::create(6.0f, 360)));
    stepSeconds(1.5);
    // Together the turns make 120 degrees per second, so 2 degrees per frame; the tolerance covers
    // the starting frame, which adds nothing.
    EXPECT_NEAR(node->getRotation(), 180.0f, 2.5f);
    node->setRotation(node->getRotation() + 1000);
    stepSeconds(1.5);
    // 180 + 1000 + another 180. Both turns add to the changed angle instead of restoring their
    // own.
    EXPECT_NEAR(node->getRotation(), 1360.0f, 5.0f);
}

TEST_F(ActionTest, HarnessStepsBySecondsAndByCondition) {
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    stepSeconds(0.5);
    // 30 steps, of which the first only starts the move, give 29 units; one frame either way is
    // allowed.
    EXPECT_NEAR(node->getPositionX(), 29, 1.01);
    EXPECT_TRUE(stepUntil([this] { return node->getNumberOfRunningActions() == 0; }));
    EXPECT_FLOAT_EQ(node->getPositionX(), 60);
    // A condition that is never met ends at the limit and reports false.
    EXPECT_FALSE(stepUntil([] { return false; }, 3));
}

TEST_F(ActionTest, CloneRunsIndependently) {
    Node* other = Node::create();
    scene->addChild(other);
    auto* original = Sequence::create({MoveBy::create(0.1f, {5, 0}), FadeTo::create(0.1f, 9)});
    node->runAction(original);
    // Cloned when the original is already attached to `node`; the copy must act on its own target.
    other->runAction(original->clone());
    framesUntilIdle();
    // framesUntilIdle watched only `node`, so the other node gets a few frames more to finish.
    step(5);
    EXPECT_FLOAT_EQ(node->getPositionX(), 5);
    EXPECT_FLOAT_EQ(other->getPositionX(), 5);
    EXPECT_EQ(other->getOpacity(), 9);
}

TEST_F(ActionTest, ReverseUndoes) {
    auto* move = MoveBy::create(0.1f, {5, 3});
    // The reverse is taken before the move has run, so it depends only on the offset: +(5, 3),
    // then -(5, 3).
    node->runAction(Sequence::create({move, move->reverse()}));
    framesUntilIdle();
    EXPECT_NEAR(node->getPositionX(), 0, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-4);
}

TEST_F(ActionTest, EmptyOrNullListsMakeNoAction) {
    // Lists with nothing to run yield null, and runAction passes null through, so the calls can be
    // nested without a check.
    EXPECT_EQ(Sequence::create({}), nullptr);
    EXPECT_EQ(Spawn::create({nullptr}), nullptr);
    EXPECT_EQ(node->runAction(nullptr), nullptr);
    // Nulls are skipped wherever they stand; the leading one must not end the list.
    auto* single = Sequence::create({nullptr, MoveBy::create(0.1f, {2, 0}), nullptr});
    ASSERT_NE(single, nullptr);
    node->runAction(single);
    framesUntilIdle();
    EXPECT_FLOAT_EQ(node->getPositionX(), 2);
}

TEST_F(ActionTest, LongListsChainEveryActionOnce) {
    // Builds fresh actions on each call, so the sequence and the spawn share none. The distances
    // 1, 2, 4 and 8 make a single missing move visible: without the 2 the sum is 13 instead of 15.
    const auto moves = [] {
        return std::vector<FiniteTimeAction*>{
            MoveBy::create(0.1f, {1, 0}), nullptr, MoveBy::create(0.2f, {2, 0}),
            MoveBy::create(0.3f, {4, 0}), MoveBy::create(0.4f, {8, 0})};
    };
    auto* sequence = Sequence::create(moves());
    ASSERT_NE(sequence, nullptr);
    // A sequence adds the durations, 0.1 + 0.2 + 0.3 + 0.4; the spawn below takes the longest,
    // 0.4.
    EXPECT_FLOAT_EQ(sequence->getDuration(), 1.0f);
    node->runAction(sequence);
    ASSERT_GT(framesUntilIdle(), 0);
    EXPECT_FLOAT_EQ(node->getPositionX(), 15);

    auto* spawn = Spawn::create(moves());
    ASSERT_NE(spawn, nullptr);
    EXPECT_FLOAT_EQ(spawn->getDuration(), 0.4f);
    node->runAction(spawn);
    ASSERT_GT(framesUntilIdle(), 0);
    // The spawn's 15 on top of the sequence's 15.
    EXPECT_FLOAT_EQ(node->getPositionX(), 30);

    auto* lone = Spawn::create({nullptr, FadeTo::create(0.1f, 40)});
    ASSERT_NE(lone, nullptr);
    node->runAction(lone);
    ASSERT_GT(framesUntilIdle(), 0);
    EXPECT_EQ(node->getOpacity(), 40);
}

} // namespace
