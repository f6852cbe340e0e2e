/*
 * These tests check the scheduler's per-frame updates and its named timers by stepping a headless
 * scene and counting or logging the calls. Updater nodes write their names into a journal that
 * belongs to the fixture, which makes the order of updates comparable as a list. Timer tests count
 * callbacks over a fixed number of 1/60 s frames, where the first frame after scheduling only
 * starts the count. Several tests change the schedule from inside a running callback.
 */
#include "engine/system/Scheduler.h"

#include "engine/scene/Node.h"
#include "tests/support/CaseName.h"
#include "tests/support/HeadlessTest.h"

#include <string>
#include <vector>

namespace {

using engine::Node;
using engine::Scheduler;

class Updater : public Node {
public:
    static Updater* create(std::string name, std::vector<std::string>* journal) {
        auto* n = new Updater();
        n->setName(std::move(name));
        // Borrowed from the test; it has to be set before the node is scheduled, since update
        // writes to it unconditionally.
        n->_journal = journal;
        n->autorelease();
        return n;
    }
    void update(float dt) override {
        _journal->push_back(getName());
        lastDt = dt;
        // Runs after the entry is written, so a callback that unschedules its own node still
        // leaves this frame in the journal.
        if (onUpdate) {
            onUpdate();
        }
    }
    float lastDt = 0;
    std::function<void()> onUpdate;

private:
    std::vector<std::string>* _journal = nullptr;
};

class SchedulerTest : public tolvane::test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        scene = engine::Scene::create();
        runScene(scene);
    }
    Node* addNode() {
        Node* n = Node::create();
        scene->addChild(n);
        return n;
    }
    engine::Scene* scene = nullptr;
    std::vector<std::string> journal;
};

TEST_F(SchedulerTest, UpdatesRunInPriorityOrderThenInScheduleOrder) {
    auto* a = Updater::create("a", &journal);
    auto* b = Updater::create("b", &journal);
    auto* c = Updater::create("c", &journal);
    auto* d = Updater::create("d", &journal);
    for (Node* n : {static_cast<Node*>(a), static_cast<Node*>(b), static_cast<Node*>(c),
                    static_cast<Node*>(d)}) {
        scene->addChild(n);
    }
    // Lower priorities run first and scheduleUpdate takes its place at 0: c (-3), then b and d in
    // the order they were scheduled, then a (5).
    a->scheduleUpdateWithPriority(5);
    b->scheduleUpdate();
    c->scheduleUpdateWithPriority(-3);
    d->scheduleUpdate();
    step();
    EXPECT_EQ(journal, (std::vector<std::string>{"c", "b", "d", "a"}));
    EXPECT_FLOAT_EQ(a->lastDt, 1.0f / 60.0f);
}

TEST_F(SchedulerTest, UnscheduleUpdateFromInsideItself) {
    auto* a = Updater::create("a", &journal);
    auto* b = Updater::create("b", &journal);
    scene->addChild(a);
    scene->addChild(b);
    a->scheduleUpdate();
    b->scheduleUpdate();
    // Frame 1 runs a, which drops out, then b, which drops out and brings a back. The journal
    // gains a second "a" only in frame 2.
    a->onUpdate = [a] { a->unscheduleUpdate(); };
    b->onUpdate = [a, b] {
        b->unscheduleUpdate();
        a->scheduleUpdate(); // scheduled again during the update: runs from the next frame
    };
    step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));
    // Without its callback a stays scheduled, so the two further frames add two entries.
    a->onUpdate = nullptr;
    step(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "a", "a"}));
}

struct TimerCase {
    const char* name;
    float interval;
    // Counts the runs after the first: 2 gives three calls, 0 gives one.
    unsigned repeat;
    float delay;
    int frames;
    int expectedCalls;
};

void PrintTo(const TimerCase& c, std::ostream* os) {
    *os << c.name;
}

class TimerTableTest : public SchedulerTest, public ::testing::WithParamInterface<TimerCase> {};

// Traced: 121 frames are 120 counted ones, or 2 s, so 0.5 s intervals give 4 calls. With a delay
// of 1 s the calls come at 1.0, 1.5 and 2.0 s, which makes 3. 50 frames stay below the 60 of the
// delay.
TEST_P(TimerTableTest, CallCount) {
    const auto& c = GetParam();
    Node* n = addNode();
    int calls = 0;
    n->schedule([&](float) { ++calls; }, c.interval, c.repeat, c.delay, "timer");
    step(c.frames);
    EXPECT_EQ(calls, c.expectedCalls) << c.name;
}

// The first frame after scheduling only starts the count.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimerTableTest,
    ::testing::Values(TimerCase{"every frame", 0, Node::REPEAT_FOREVER, 0, 11, 10},
                      TimerCase{"every half second", 0.5f, Node::REPEAT_FOREVER, 0, 121, 4},
                      TimerCase{"repeat 2 runs 3 times", 0.1f, 2, 0, 300, 3},
                      TimerCase{"once after a delay", 0, 0, 1.0f, 300, 1},
                      TimerCase{"delay not reached", 0, 0, 1.0f, 50, 0},
                      TimerCase{"delay then interval", 0.5f, Node::REPEAT_FOREVER, 1.0f, 121, 3}),
    tolvane::test::CaseName{});

TEST_F(SchedulerTest, TimerUnschedulesItselfAndOthersFromItsCallback) {
    Node* n = addNode();
    int self = 0;
    int other = 0;
    // Scheduled before "tick", so it may run once before "tick" removes it; hence at most one
    // call.
    n->schedule([&](float) { ++other; }, "other");
    n->schedule(
        [&](float) {
            ++self;
            n->unschedule("tick");
            n->unschedule("other");
        },
        "tick");
    step(10);
    EXPECT_EQ(self, 1);
    EXPECT_LE(other, 1);
    EXPECT_FALSE(n->isScheduled("tick"));
    EXPECT_FALSE(n->isScheduled("other"));
}

TEST_F(SchedulerTest, SchedulingAgainInsideTheCallbackMakesAFreshTimer) {
    Node* n = addNode();
    int calls = 0;
    // Declared first and captured by reference, because the callback schedules itself again by
    // name.
    std::function<void(float)> once;
    once = [&](float) {
        ++calls;
        if (calls < 3) {
            n->scheduleOnce(once, 0.1f, "again");
        }
    };
    n->scheduleOnce(once, 0.1f, "again");
    // Three waits of 0.1 s with their starting frames need well under 30 frames, so the rest would
    // reveal a fourth call.
    step(100);
    EXPECT_EQ(calls, 3);
}

TEST_F(SchedulerTest, TimerGetsTheIntervalItWaited) {
    Node* n = addNode();
    std::vector<float> got;
    n->schedule([&](float dt) { got.push_back(dt); }, 0.25f, "t");
    step(40);
    ASSERT_FALSE(got.empty());
    // The callback receives the interval it waited, not the 1/60 s of the frame.
    EXPECT_FLOAT_EQ(got[0], 0.25f);
}

TEST_F(SchedulerTest, TimeScaleSpeedsUpEverything) {
    Node* n = addNode();
    int calls = 0;
    n->schedule([&](float) { ++calls; }, 0.5f, "t");
    director()->getScheduler()->setTimeScale(2.0f);
    step(61);
    // 60 counted frames at double speed are 2 s of scheduler time, or 4 intervals of 0.5 s.
    EXPECT_EQ(calls, 4);
}

TEST_F(SchedulerTest, DirectorPauseStopsTheScheduler) {
    Node* n = addNode();
    int calls = 0;
    n->schedule([&](float) { ++calls; }, "t");
    step(3);
    // Compared with the count before the pause, so the result does not depend on how many of the
    // three frames called.
    const int before = calls;
    director()->pause();
    EXPECT_TRUE(director()->isPaused());
    step(5);
    EXPECT_EQ(calls, before);
    director()->resume();
    step(2);
    EXPECT_GT(calls, before);
}

} // namespace
