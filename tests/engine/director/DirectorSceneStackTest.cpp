/*
 * Drives the director's scene stack without a window and compares the life-cycle lines that scenes
 * write with the order expected. JournalScene appends one line per callback to a journal owned by
 * the fixture, and take() hands over the lines and leaves the journal empty, so a comparison
 * covers just the steps since the last one. A scene change is a request that the next frame
 * carries out, which is why the tests step before they look at the result. The later tests put
 * slides between the scenes and check callback order, position, input blocking, duration and what
 * happens when a slide is cut short.
 */
#include "engine/action/DelayTime.h"
#include "engine/input/EventDispatcher.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionSlideInL.h"
#include "engine/scene/TransitionSlideInR.h"
#include "engine/system/Director.h"
#include "tests/support/CaseName.h"
#include "tests/support/HeadlessTest.h"

#include <string>
#include <vector>

namespace {

using namespace engine;

// A scene that writes its life cycle into a journal.
class JournalScene : public Scene {
public:
    // The journal must be set before the scene can be entered, because the callbacks write through
    // the pointer without testing it.
    static JournalScene* create(std::string name, std::vector<std::string>* journal) {
        auto* s = new JournalScene();
        s->init();
        s->setName(std::move(name));
        s->_journal = journal;
        s->autorelease();
        return s;
    }
    // Enter and ready are written after the base class has done its part, while exit and cleanup
    // are written before it.
    void onEnter() override {
        Scene::onEnter();
        _journal->push_back("enter " + getName());
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        _journal->push_back("ready " + getName());
    }
    void onExit() override {
        _journal->push_back("exit " + getName());
        Scene::onExit();
    }
    void cleanup() override {
        _journal->push_back("cleanup " + getName());
        Scene::cleanup();
    }

private:
    // Borrowed from the fixture, not owned.
    std::vector<std::string>* _journal = nullptr;
};

// The scenes made here share one journal, so the order between two scenes can be checked as well
// as the order within one.
class DirectorSceneStackTest : public tolvane::test::HeadlessTest {
protected:
    JournalScene* make(const std::string& name) { return JournalScene::create(name, &journal); }
    // A moved-from vector is valid but not guaranteed to be empty, so the clear() is what makes
    // the next comparison start from nothing.
    std::vector<std::string> take() {
        auto out = std::move(journal);
        journal.clear();
        return out;
    }
    std::vector<std::string> journal;
};

using Lines = std::vector<std::string>;

// runWithScene() only notes the scene; there is no running scene until the first frame has entered
// it.
TEST_F(DirectorSceneStackTest, RunWithSceneTakesEffectInTheNextFrame) {
    auto* a = make("a");
    director()->runWithScene(a);
    EXPECT_EQ(runningScene(), nullptr);
    step();
    EXPECT_EQ(runningScene(), a);
    EXPECT_EQ(take(), (Lines{"enter a", "ready a"}));
}

// The stack goes through b, then b c, b c d, b c, b c e and back to b, so each operation starts
// from what the one before it left.
TEST_F(DirectorSceneStackTest, ReplacePushPopAndPopToRoot) {
    auto* a = make("a");
    runScene(a);
    take();

    auto* b = make("b");
    director()->replaceScene(b);
    EXPECT_EQ(runningScene(), a); // until the frame runs
    step();
    EXPECT_EQ(take(), (Lines{"exit a", "cleanup a", "enter b", "ready b"}));
    // A replacement swaps the top entry, so the depth stays at one.
    EXPECT_EQ(director()->getSceneStackSize(), 1u);

    auto* c = make("c");
    director()->pushScene(c);
    step();
    EXPECT_EQ(take(), (Lines{"exit b", "enter c", "ready c"})); // pushed over: no cleanup
    auto* d = make("d");
    director()->pushScene(d);
    step();
    take();
    EXPECT_EQ(director()->getSceneStackSize(), 3u);

    director()->popScene();
    step();
    // Scene c was covered but not cleaned up, so it can enter again; it gets a second ready line
    // as well.
    EXPECT_EQ(take(), (Lines{"exit d", "cleanup d", "enter c", "ready c"}));

    director()->pushScene(make("e"));
    step();
    take();
    director()->popToRootScene();
    step();
    // Kept in a variable because several checks read it and a second take() would return nothing.
    const Lines popped = take();
    EXPECT_EQ(runningScene(), b);
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
    // The buried scene c is cleaned up; the running one leaves; the root enters again.
    EXPECT_NE(std::find(popped.begin(), popped.end(), "cleanup c"), popped.end());
    EXPECT_NE(std::find(popped.begin(), popped.end(), "exit e"), popped.end());
    // Only the last line is pinned. The order in which c and e are taken down before it is left
    // open.
    EXPECT_EQ(popped.back(), "ready b");
}

// With nothing left to run, the director ends by itself, but the last scene still gets its exit
// and its cleanup.
TEST_F(DirectorSceneStackTest, PopOfTheLastSceneEndsTheDirector) {
    runScene(make("a"));
    take();
    director()->popScene();
    step();
    EXPECT_TRUE(director()->isEnded());
    EXPECT_EQ(take(), (Lines{"exit a", "cleanup a"}));
    EXPECT_EQ(runningScene(), nullptr);
}

TEST_F(DirectorSceneStackTest, EndIsAnOrderlyExit) {
    runScene(make("a"));
    director()->pushScene(make("b"));
    step();
    take();
    director()->end();
    EXPECT_FALSE(director()->isEnded());
    step();
    EXPECT_TRUE(director()->isEnded());
    const Lines lines = take();
    // Scene a had already exited when b was pushed over it, so it is cleaned up without a second
    // exit.
    EXPECT_EQ(lines, (Lines{"exit b", "cleanup b", "cleanup a"}));
    const auto frames = director()->getTotalFrames();
    step(3); // further frames do nothing
    EXPECT_EQ(director()->getTotalFrames(), frames);
}

struct TransitionCase {
    const char* name;
    bool fromLeft;
};

// GoogleTest finds this through the parameter's own namespace, so it must stay beside the struct;
// without it a failing case is printed as raw bytes.
void PrintTo(const TransitionCase& c, std::ostream* os) {
    *os << c.name;
}

class TransitionTest : public DirectorSceneStackTest,
                       public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(TransitionTest, SlidesInAndEntersAndExitsInOrder) {
    const auto& c = GetParam();
    auto* a = make("a");
    RefPtr<Scene> keepA(a); // the transition lets go of it at the end
    runScene(a);
    take();
    auto* b = make("b");
    // The casts give both branches one type, which the conditional operator needs because the two
    // classes are different.
    Scene* t = c.fromLeft ? static_cast<Scene*>(TransitionSlideInL::create(0.5f, b))
                          : static_cast<Scene*>(TransitionSlideInR::create(0.5f, b));
    ASSERT_NE(t, nullptr);
    director()->replaceScene(t);
    step();
    EXPECT_EQ(runningScene(), t);
    EXPECT_EQ(take(), (Lines{"enter b"})); // the old scene is still on screen
    EXPECT_TRUE(a->isRunning());
    EXPECT_FALSE(director()->getEventDispatcher()->isEnabled());

    // A second is about 60 steps, so 15 steps are 0.25 s of the 0.5 s slide. The bounds check the
    // side and that the scene is still on its way, not an exact position, so easing may change.
    step(15); // half-way: the new scene is off to one side
    const float x = b->getPositionX();
    if (c.fromLeft) {
        EXPECT_LT(x, 0);
        EXPECT_GT(x, -960);
    } else {
        EXPECT_GT(x, 0);
        EXPECT_LT(x, 960);
    }
    // The old scene stays where it is; the new one moves over it.
    EXPECT_EQ(a->getPositionX(), 0);

    ASSERT_TRUE(stepUntilNoTransition());
    EXPECT_EQ(runningScene(), b);
    EXPECT_EQ(b->getPositionX(), 0);
    EXPECT_TRUE(director()->getEventDispatcher()->isEnabled());
    // The hand-over order matters: the old scene exits before the new one is told it is ready, and
    // is cleaned up last. There is no second enter for b, which entered when the slide began.
    EXPECT_EQ(take(), (Lines{"exit a", "ready b", "cleanup a"}));
    EXPECT_FALSE(a->isRunning());
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Sides, TransitionTest,
                         ::testing::Values(TransitionCase{"right", false},
                                           TransitionCase{"left", true}),
                         tolvane::test::CaseName{});

TEST_F(DirectorSceneStackTest, PushedTransitionKeepsTheOldSceneForPop) {
    auto* a = make("a");
    runScene(a);
    director()->pushScene(TransitionSlideInR::create(0.2f, make("b")));
    ASSERT_TRUE(stepUntilNoTransition());
    take();
    // The transition does not stay in the stack: b takes its place above a, which gives two
    // entries and not three.
    EXPECT_EQ(director()->getSceneStackSize(), 2u);
    director()->popScene();
    step();
    EXPECT_EQ(runningScene(), a);
    EXPECT_EQ(take(), (Lines{"exit b", "cleanup b", "enter a", "ready a"}));
    // The slide hid the scene it covered; popped back without one, it must show again (it
    // stayed hidden, and the game showed only black, after a results scene popped to its level).
    EXPECT_TRUE(a->isVisible());
}

TEST_F(DirectorSceneStackTest, TransitionTakesItsDuration) {
    runScene(make("a"));
    director()->replaceScene(TransitionSlideInL::create(1.0f, make("b")));
    int frames = 0;
    // Until the first step the running scene is still a, which is no transition, so without the
    // test for zero frames the loop would end before the slide began.
    while (dynamic_cast<TransitionScene*>(runningScene()) || frames == 0) {
        step();
        ++frames;
        ASSERT_LT(frames, 200);
    }
    // One second at 60 steps a second is 60 frames; the six above that leave room for starting and
    // handing over.
    EXPECT_GE(frames, 60);
    EXPECT_LE(frames, 66);
}

// A level slides in already living: its body falls under the slide as its timers run, so the
// hero has landed when the slide ends (he hung at his start and dropped after it).
TEST_F(DirectorSceneStackTest, TheIncomingScenesPhysicsRunsUnderTheSlide) {
    runScene(make("a"));
    Scene* level = Scene::createWithPhysics();
    level->getPhysicsWorld()->setGravity({0, -784});
    Node* hero = Node::create();
    hero->setPosition(100, 300);
    hero->setPhysicsBody(PhysicsBody::createBox(Size(20, 20)));
    level->addChild(hero);
    int ticks = 0;
    level->schedule([&ticks](float) { ++ticks; }, "timer");
    director()->replaceScene(TransitionSlideInR::create(0.5f, level));
    // 0.4 s stops inside the 0.5 s slide, at about 24 frames, so more than 20 ticks means that the
    // timer ran in nearly all of them.
    stepSeconds(0.4);
    ASSERT_NE(dynamic_cast<TransitionScene*>(runningScene()), nullptr);
    EXPECT_GT(ticks, 20);
    // About half of g t^2 after 0.4 s of fall: 63 points.
    EXPECT_LT(hero->getPositionY(), 300.0f - 40.0f);
    ASSERT_TRUE(stepUntilNoTransition());
    EXPECT_EQ(runningScene(), level);
}

TEST_F(DirectorSceneStackTest, ReplacingDuringATransitionCutsItShort) {
    runScene(make("a"));
    auto* b = make("b");
    RefPtr<Scene> keepB(b);
    director()->replaceScene(TransitionSlideInR::create(0.5f, b));
    // Five frames into a slide of about thirty, both scenes are running, so both have to exit when
    // c takes over.
    step(5);
    take();
    auto* c = make("c");
    director()->replaceScene(c);
    step(60);
    EXPECT_EQ(runningScene(), c);
    EXPECT_TRUE(c->isRunning());
    EXPECT_FALSE(b->isRunning());
    EXPECT_TRUE(director()->getEventDispatcher()->isEnabled());
    const Lines lines = take();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "exit a"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "exit b"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "cleanup a"), lines.end());
    // The slide of b did not finish, so b must not be told that it did.
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "ready b"), lines.end());
    EXPECT_EQ(lines.back(), "ready c");
}

// Scene a already lies in the stack under b when the slide brings it in, so it is both the buried
// scene and the incoming one. It must still end up running.
TEST_F(DirectorSceneStackTest, TransitionToTheSceneOnTopOfAPushedOne) {
    auto* a = make("a");
    runScene(a);
    director()->pushScene(make("b"));
    step();
    director()->replaceScene(TransitionSlideInL::create(0.2f, a)); // back to a, sliding
    ASSERT_TRUE(stepUntilNoTransition());
    EXPECT_EQ(runningScene(), a);
    EXPECT_TRUE(a->isRunning());
}

// There is no outgoing scene here, so the slide has to cope with having nothing to cover and still
// hand over to a.
TEST_F(DirectorSceneStackTest, FirstSceneMayArriveThroughATransition) {
    director()->runWithScene(TransitionSlideInR::create(0.2f, make("a")));
    ASSERT_TRUE(stepUntilNoTransition());
    EXPECT_EQ(runningScene()->getName(), "a");
}

} // namespace
