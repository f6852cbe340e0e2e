/*
 * Checks what the director does with a window and within a frame: visible size and coordinates,
 * the order of work, tasks from other threads, pool draining, stopping and restarting, and the
 * time step. Tests run frames through the headless fixture's step(), or call mainLoop() directly
 * when the delta itself matters. Clock-driven tests advance the engine clock first, so the
 * expected times do not depend on how fast the machine is.
 */
#include "engine/core/Clock.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerCustom.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/system/Director.h"
#include "engine/system/Scheduler.h"
#include "tests/support/CaseName.h"
#include "tests/support/HeadlessTest.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace engine;

using DirectorFrameTest = tolvane::test::HeadlessTest;

struct VisibleCase {
    const char* name;
    float windowWidth;
    float windowHeight;
    // The expected width is 640 * windowWidth / windowHeight, rounded up: 1920x1080 gives 1137.8
    // and so 1138, and 1024x768 gives 853.3 and so 854.
    float visibleWidth;
};

void PrintTo(const VisibleCase& c, std::ostream* os) {
    *os << c.name;
}

// The base is already a complete GoogleTest fixture, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class VisibleSizeTest : public DirectorFrameTest,
                        public ::testing::WithParamInterface<VisibleCase> {};

TEST_P(VisibleSizeTest, HeightStays640AndWidthFollowsTheWindow) {
    const auto& c = GetParam();
    setWindowSize(c.windowWidth, c.windowHeight);
    EXPECT_EQ(director()->getVisibleSize(), Size(c.visibleWidth, 640)) << c.name;
    EXPECT_EQ(director()->getVisibleOrigin(), Vec2::ZERO);
    EXPECT_EQ(director()->getWinSize(), director()->getVisibleSize());
    // The window's corners map to the visible area's corners.
    const Vec2 topLeft = director()->convertToGL(Vec2(0, 0));
    // Window y grows downwards and the engine's y grows upwards, so the window's top maps to 640
    // and its bottom to 0.
    const Vec2 bottomRight = director()->convertToGL(Vec2(c.windowWidth, c.windowHeight));
    EXPECT_NEAR(topLeft.y, 640, 1e-3);
    EXPECT_NEAR(bottomRight.x, c.visibleWidth, 1e-3);
    EXPECT_NEAR(bottomRight.y, 0, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Windows, VisibleSizeTest,
                         ::testing::Values(VisibleCase{"3x2", 960, 640, 960},
                                           VisibleCase{"3x2_large", 2160, 1440, 960},
                                           VisibleCase{"16x9", 1920, 1080, 1138},
                                           VisibleCase{"16x9_small", 1280, 720, 1138},
                                           VisibleCase{"4x3", 1024, 768, 854},
                                           VisibleCase{"4x3_ipad", 2048, 1536, 854}),
                         tolvane::test::CaseName{});

TEST_F(DirectorFrameTest, DesignSizeSetAfterTheWindowStillFixesTheHeight) {
    setWindowSize(1920, 1080);
    director()->setDesignResolutionSize(960, 640, ResolutionPolicy::FIXED_HEIGHT);
    // The window was set first, so the new policy must be applied to the size already known. The
    // scale is 1080 / 640 = 1.6875, and 1920 / 1.6875 rounds up to 1138.
    EXPECT_EQ(director()->getVisibleSize(), Size(1138, 640));
    EXPECT_FLOAT_EQ(director()->getContentScale(), 1080.0f / 640.0f);
}

TEST_F(DirectorFrameTest, SceneTakesTheVisibleSize) {
    setWindowSize(1920, 1080);
    EXPECT_EQ(Scene::create()->getContentSize(), Size(1138, 640));
}

TEST_F(DirectorFrameTest, FrameRunsTasksThenInputThenSchedulerThenPhysicsThenPool) {
    std::vector<std::string> order;
    class OrderScene : public Scene {
    public:
        // This object is made with new instead of create(), so the constructor runs init() itself
        // and the test calls autorelease() afterwards.
        explicit OrderScene(std::vector<std::string>* o) : _order(o) { init(); }
        // Replaces the physics step with a note in the list, which shows when the frame gets
        // there.
        void stepPhysics(float) override { _order->push_back("physics"); }
        std::vector<std::string>* _order;
    };
    auto* scene = new OrderScene(&order);
    scene->autorelease();
    runScene(scene);
    scene->scheduleUpdate();
    Node* n = Node::create();
    scene->addChild(n);
    n->schedule([&](float) { order.push_back("update"); }, "u");
    step(); // the first frame after scheduling only starts the timer
    // Drops what the warm-up frame recorded, so the list holds one frame only.
    order.clear();
    // The input handler is registered before the task is queued, yet the task must run first. The
    // order therefore comes from the frame and not from registration.
    director()->setInputHandler([&] { order.push_back("input"); });
    director()->runOnMainThread([&] { order.push_back("task"); });
    step();
    EXPECT_EQ(order, (std::vector<std::string>{"task", "input", "update", "physics"}));
}

TEST_F(DirectorFrameTest, RunOnMainThreadFromOtherThreads) {
    std::atomic<int> queued{0};
    int ran = 0;
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([&] {
            for (int i = 0; i < 250; ++i) {
                // The counter can be a plain int because the tasks only run inside step() on the
                // test's own thread. The workers just queue them.
                director()->runOnMainThread([&] { ++ran; });
                ++queued;
            }
        });
    }
    for (auto& t : workers) {
        // Joining first makes sure that all 4 * 250 = 1000 tasks are queued, so a single frame has
        // to run every one.
        t.join();
    }
    EXPECT_EQ(ran, 0); // nothing runs off the frame
    step();
    EXPECT_EQ(ran, 1000);
}

TEST_F(DirectorFrameTest, TaskQueuedByATaskWaitsForTheNextFrame) {
    int first = 0;
    int second = 0;
    director()->runOnMainThread([&] {
        ++first;
        // A task queued while tasks are running must wait. If it ran in the same frame, a task
        // that queues itself again would keep that frame from ending.
        director()->runOnMainThread([&] { ++second; });
    });
    step();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    step();
    EXPECT_EQ(second, 1);
}

TEST_F(DirectorFrameTest, AutoreleasePoolIsDrainedEveryFrame) {
    Node* loose = Node::create();
    RefPtr<Node> watch(loose);
    // One reference belongs to the pool and one to the smart pointer. The frame must drop only the
    // pool's, and the smart pointer keeps the node alive for the second check.
    EXPECT_EQ(loose->getReferenceCount(), 2u);
    step();
    EXPECT_EQ(loose->getReferenceCount(), 1u);
}

// An ad shown over a game sent to the background: the covering node keeps its own clock and
// is drawn and counted each frame, while the game's timers wait.
TEST_F(DirectorFrameTest, ACoveringNodeLivesOnWhileTheAnimationIsStopped) {
    runScene(Scene::create());
    int gameTicks = 0;
    runningScene()->schedule([&gameTicks](float) { ++gameTicks; }, "game");
    float coverSeconds = 0.0f;
    director()->setNotificationNode(Node::create(),
                                    [&coverSeconds](float dt) { coverSeconds += dt; });
    director()->stopAnimation();
    // Both counters are read after the stop, so what follows measures only the stopped time.
    const int ticks = gameTicks;
    const auto frames = director()->getTotalFrames();
    for (int i = 0; i < 30; ++i) {
        // Thirty frames of 1/60 second add up to the 0.5 seconds expected of the covering node's
        // clock.
        director()->mainLoop(1.0f / 60);
    }
    EXPECT_EQ(gameTicks, ticks);
    EXPECT_NEAR(coverSeconds, 0.5f, 1e-4f);
    EXPECT_EQ(director()->getTotalFrames(), frames + 30);
    // Gone, a stopped animation runs nothing at all again.
    director()->setNotificationNode(nullptr);
    // This call passes a time step as before, so the unchanged counters show that removing the
    // node is what ends the frames.
    director()->mainLoop(1.0f / 60);
    EXPECT_EQ(director()->getTotalFrames(), frames + 30);
    EXPECT_NEAR(coverSeconds, 0.5f, 1e-4f);
}

TEST_F(DirectorFrameTest, StoppedAnimationRunsNoFramesAndRestartsWithZeroDelta) {
    runScene(Scene::create());
    Node* n = Node::create();
    runningScene()->addChild(n);
    std::vector<float> dts;
    n->schedule([&](float dt) { dts.push_back(dt); }, "t");
    step(2);
    director()->stopAnimation();
    EXPECT_FALSE(director()->isAnimating());
    const auto frames = director()->getTotalFrames();
    // The number of timer calls is noted next to the frame count, to show that the stopped loop
    // neither counts frames nor fires timers.
    const size_t calls = dts.size();
    director()->mainLoop();
    director()->mainLoop();
    EXPECT_EQ(director()->getTotalFrames(), frames);
    EXPECT_EQ(dts.size(), calls);
    director()->startAnimation();
    tolvane::test::HeadlessTest::step(0);
    engine::Clock::advance(10.0); // a long time in the background
    director()->mainLoop();
    // The ten seconds away must not reach timers and actions as one huge step, so the first frame
    // after the restart reports zero. The next one measures from there and gives 1/60 again.
    EXPECT_EQ(director()->getDeltaTime(), 0.0f);
    engine::Clock::advance(1.0 / 60.0);
    director()->mainLoop();
    EXPECT_NEAR(director()->getDeltaTime(), 1.0f / 60.0f, 1e-4);
}

TEST_F(DirectorFrameTest, AnimationIntervalIsKept) {
    director()->setAnimationInterval(1.0 / 30.0);
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 30.0);
    director()->setAnimationInterval(0); // refused
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 30.0);
}

TEST_F(DirectorFrameTest, DeltaTimeFollowsTheClock) {
    runScene(Scene::create());
    engine::Clock::advance(0.05);
    director()->mainLoop();
    EXPECT_NEAR(director()->getDeltaTime(), 0.05f, 1e-4);
    // A delta of 0.05 passed through unchanged above, while 5 seconds is replaced by 1/60. The
    // limit lies somewhere between, and this test does not fix it.
    engine::Clock::advance(5.0); // a stall counts as one ordinary frame
    director()->mainLoop();
    EXPECT_NEAR(director()->getDeltaTime(), 1.0f / 60.0f, 1e-4);
}

TEST_F(DirectorFrameTest, SceneChangeCancelsTouchesInProgress) {
    runScene(Scene::create());
    // The touch is begun and never ended, so only the scene change can bring the count back to
    // zero.
    touchBegan(5, 5);
    EXPECT_EQ(director()->getEventDispatcher()->getActiveTouchCount(), 1u);
    director()->replaceScene(Scene::create());
    // The count is read after a frame has run, so the test does not require the touches to be
    // cancelled inside replaceScene() itself.
    step();
    EXPECT_EQ(director()->getEventDispatcher()->getActiveTouchCount(), 0u);
}

} // namespace
