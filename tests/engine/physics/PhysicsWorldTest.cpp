/*
 * Checks the physics world through node positions, velocities and recorded contacts: falling and
 * resting, substeps, speed, a moving camera, and bodies that come and go with their nodes. Tests
 * place bodies, advance frames with step and compare what the nodes show afterwards. The usual
 * floor is 40 high and centred at 100, so its top is at 120 and a crate 40 high rests with its
 * centre at 140, the height several tests start from or expect.
 */
#include "tests/engine/physics/PhysicsTestScene.h"
#include "tests/support/LogCapture.h"

#include <cmath>

namespace tolvane::test {
namespace {

using namespace engine;

using PhysicsWorldTest = PhysicsTest;

TEST_F(PhysicsWorldTest, FallingBoxComesToRestOnAKinematicFloor) {
    addBody("floor", {480, 100}, box(400, 40, false));
    Node* crate = addBody("box", {480, 300}, box(40, 40, true));

    step(10);
    EXPECT_LT(crate->getPositionY(), 295.0f) << "gravity pulls it down";
    step(170);
    // Floor top at 120, half the box 20.
    EXPECT_NEAR(crate->getPositionY(), 140.0f, 0.5f);
    EXPECT_NEAR(crate->getPhysicsBody()->getVelocity().y, 0.0f, 1.0f);
    const float rested = crate->getPositionY();
    step(60);
    EXPECT_NEAR(crate->getPositionY(), rested, 0.05f) << "it stays at rest";
    EXPECT_GT(countFor("pre", "box"), 0);
    // Resting must count as one lasting contact: pre-solve is heard, but a box that jittered off
    // the floor would leave a separate line here.
    EXPECT_EQ(countFor("separate", "box"), 0);
}

// One frame of free fall from rest: Chipmunk moves by the old velocity before gravity adds to
// it, so after N equal substeps of h = dt * speed / N the drop is
// g * (dt * speed)^2 * (N - 1) / (2N): nothing at all with a single step.
struct FallCase {
    int substeps;
    float speed;
};

class PhysicsFallTest : public PhysicsTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(PhysicsFallTest, OneFrameIsSplitIntoEqualSubstepsOfScaledTime) {
    const FallCase c = GetParam();
    world()->setSubsteps(c.substeps);
    world()->setSpeed(c.speed);
    Node* crate = addBody("box", {100, 500}, box(10, 10, true));
    const float before = crate->getPositionY();
    step(1); // it enters the world at rest and falls for that frame
    // Speed scales the frame's time, so it enters the velocity once and the drop squared: at speed
    // 0.5 the velocity is half and the drop a quarter of that at speed 1. The substep factor (N -
    // 1) / (2N) is 0 for one substep, 1/3 for three and 7/16 for eight.
    const double t = kFrameSeconds * c.speed;
    const double expected = -kGravityY * t * t * (c.substeps - 1) / (2.0 * c.substeps);
    EXPECT_NEAR(before - crate->getPositionY(), expected, 1e-3);
    EXPECT_NEAR(crate->getPhysicsBody()->getVelocity().y, kGravityY * t, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Substeps, PhysicsFallTest,
                         ::testing::Values(FallCase{1, 1.0f}, FallCase{8, 1.0f}, FallCase{8, 0.5f},
                                           FallCase{3, 2.0f}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // speed is written in tenths: 0.5 with 8 substeps becomes
                             // "8substepsAtSpeed5tenths".
                             return std::to_string(info.param.substeps) + "substepsAtSpeed" +
                                    std::to_string(static_cast<int>(info.param.speed * 10)) +
                                    "tenths";
                         });

TEST_F(PhysicsWorldTest, SpeedZeroFreezesEverythingAndSpeedOneResumes) {
    addBody("floor", {480, 100}, box(400, 40, false));
    // Placed at its rest height from the start, so its contact already exists when the world is
    // stopped.
    Node* resting = addBody("resting", {300, 140}, box(40, 40, true));
    Node* falling = addBody("falling", {600, 400}, box(40, 40, true));
    step(20);
    const float fallingY = falling->getPositionY();
    const Vec2 fallingV = falling->getPhysicsBody()->getVelocity();
    ASSERT_LT(fallingV.y, -10.0f);

    world()->setSpeed(0);
    // The first 20 frames have recorded contacts of the resting box; without clearing them the
    // check for silence would fail.
    events.clear();
    step(30);
    // Compared exactly, without a tolerance: a stopped world must not move or accelerate a body
    // even by a rounding error.
    EXPECT_EQ(falling->getPositionY(), fallingY);
    EXPECT_EQ(falling->getPhysicsBody()->getVelocity(), fallingV);
    EXPECT_TRUE(events.empty()) << "no callbacks while stopped, not even for the resting box";

    world()->setSpeed(1);
    step(1);
    EXPECT_LT(falling->getPositionY(), fallingY);
    EXPECT_GT(countFor("pre", "resting"), 0);
    EXPECT_NEAR(resting->getPositionY(), 140.0f, 0.5f);
}

// The same little scene stepped with and without a camera that pans every frame: nothing
// about the bodies, relative to the map, may differ.
TEST_F(PhysicsWorldTest, PanningTheCameraLayerChangesNothingInTheWorld) {
    // Each run builds its own scene with the fixture's gravity and substeps and makes it the
    // running one, so both start from the same state and differ only in the panning.
    auto run = [&](bool pan) {
        Scene* s = Scene::createWithPhysics();
        s->getPhysicsWorld()->setGravity({0, kGravityY});
        s->getPhysicsWorld()->setSubsteps(kSubsteps);
        Layer* cam = Layer::create();
        Node* m = Node::create();
        m->setScale(0.8f);
        cam->addChild(m);
        s->addChild(cam);
        auto put = [&](const Vec2& at, PhysicsBody* b) {
            Node* n = Node::create();
            n->setPosition(at);
            n->setPhysicsBody(b);
            m->addChild(n);
            return n;
        };
        put({500, 100}, box(600, 40, false));
        Node* slider = put({400, 300}, box(40, 40, true));
        Node* platform = put({650, 200}, box(120, 20, false));
        runScene(s);
        slider->getPhysicsBody()->setVelocity({120, 0});
        std::vector<Vec2> path;
        for (int i = 0; i < 120; ++i) {
            if (pan) {
                // Over 120 frames this adds up to (-840, 360), far more than the slider's own
                // surroundings, so any leak of the camera's offset into the bodies would show.
                cam->setPosition(cam->getPosition() + Vec2(-7, 3));
            }
            // The platform swings between x 600 and 700, moved through its node, so positions
            // written to a node each frame are covered too.
            platform->setPositionX(650 + 50 * std::sin(i * 0.05f));
            step(1);
            // The position is relative to the map, so the camera's offset is not part of it and
            // the two paths can be compared directly.
            path.push_back(slider->getPosition());
        }
        return path;
    };
    const auto still = run(false);
    const auto panned = run(true);
    ASSERT_EQ(still.size(), panned.size());
    for (size_t i = 0; i < still.size(); ++i) {
        // Equality is exact: camera movement that merely changed the rounding of a body's position
        // would already fail.
        EXPECT_EQ(still[i], panned[i]) << "frame " << i;
    }
}

TEST_F(PhysicsWorldTest, BodiesLeaveWithTheirNodeAndComeBackWithIt) {
    addBody("floor", {480, 100}, box(400, 40, false));
    Node* crate = addBody("box", {480, 140}, box(40, 40, true));
    step(2);
    PhysicsBody* body = crate->getPhysicsBody();
    ASSERT_EQ(body->getWorld(), world());

    // Holds the crate while it has no parent; otherwise its removal could release the last
    // reference, and both the node and its body are used again below.
    RefPtr<Node> keep(crate);
    crate->removeFromParent();
    EXPECT_EQ(body->getWorld(), nullptr);
    // Only the floor is left. The body has to leave during the removal itself, since no frame is
    // stepped in between, and it returns just as directly when the node is added again.
    EXPECT_EQ(world()->getAllBodies().size(), 1u);
    map()->addChild(crate);
    EXPECT_EQ(body->getWorld(), world());
    step(10);
    EXPECT_NEAR(crate->getPositionY(), 140.0f, 0.5f) << "back on the floor";
}

TEST_F(PhysicsWorldTest, SettingABodyReplacesAndRemovesTheEarlierOne) {
    Node* crate = addBody("box", {480, 300}, box(40, 40, true));
    step(1);
    // Keeps the replaced body alive, so that its node and world can still be asked for once the
    // crate has let go of it.
    RefPtr<PhysicsBody> first(crate->getPhysicsBody());
    PhysicsBody* second = box(20, 20, true);
    crate->setPhysicsBody(second);
    EXPECT_EQ(first->getNode(), nullptr);
    EXPECT_EQ(first->getWorld(), nullptr);
    EXPECT_EQ(second->getNode(), crate);
    // The whole list is compared, so the first body must be gone as well as the second present,
    // before any further step.
    EXPECT_EQ(world()->getAllBodies(), std::vector<PhysicsBody*>{second});
    crate->setPhysicsBody(nullptr);
    EXPECT_TRUE(world()->getAllBodies().empty());
    EXPECT_EQ(second->getWorld(), nullptr);
}

TEST_F(PhysicsWorldTest, ReplacingTheSceneWithContactsInFlightShutsDownCleanly) {
    addBody("floor", {480, 100}, box(400, 40, false));
    for (int i = 0; i < 5; ++i) {
        // Boxes 40 wide at x 300, 350 and on to 500 leave gaps of 10 and all touch the floor,
        // which spans 280 to 680. Their contacts with it are still live when the scene is
        // replaced.
        addBody("box", {300.0f + 50 * i, 140}, box(40, 40, true));
    }
    step(5);
    ASSERT_GT(count("pre"), 0);
    runScene(Scene::create());
    step(2);
    // Leaks would show under LeakSanitizer at exit; the old scene is gone by now.
    EXPECT_EQ(runningScene()->getPhysicsWorld(), nullptr);
}

TEST_F(PhysicsWorldTest, FactoriesRefuseDegenerateShapes) {
    EXPECT_EQ(PhysicsBody::createBox(Size(0, 10)), nullptr);
    EXPECT_EQ(PhysicsBody::createBox(Size(10, NAN)), nullptr);
    EXPECT_EQ(PhysicsBody::createCircle(-1), nullptr);
    // Two points enclose no area, and in the next check a single point makes no segment.
    EXPECT_EQ(PhysicsBody::createPolygon(std::vector<Vec2>{{0, 0}, {1, 1}}), nullptr);
    EXPECT_EQ(PhysicsBody::createEdgeChain(std::vector<Vec2>{{0, 0}}), nullptr);
    // Points that are not numbers: nothing is made, and nothing leaks.
    EXPECT_EQ(PhysicsBody::createPolygon(std::vector<Vec2>{{0, 0}, {NAN, 1}, {1, 0}}), nullptr);
    EXPECT_EQ(PhysicsBody::createEdgeChain(std::vector<Vec2>{{0, 0}, {1, 0}, {INFINITY, 0}}),
              nullptr);
    PhysicsBody* chain = PhysicsBody::createEdgeChain({{0, 100}, {0, 0}, {100, 0}, {100, 100}},
                                                      PhysicsMaterial(1, 0, 0), 5);
    ASSERT_NE(chain, nullptr);
    // Four points give three segments: the chain stays open, with no shape from the last point
    // back to the first.
    EXPECT_EQ(chain->getShapes().size(), 3u);
}

} // namespace
} // namespace tolvane::test

namespace tolvane::test {
namespace {

using namespace engine;

TEST_F(PhysicsWorldTest, ANodeWithoutAFinitePlaceIsLeftOutWithALogLine) {
    LogCapture logs;
    addBody("floor", {480, 100}, box(400, 40, false));
    Node* lost = addBody("lost", {NAN, 300}, box(20, 20, true));
    Node* crate = addBody("box", {300, 200}, box(20, 20, false));
    step(2);
    // Unlike "lost", which has had no finite place from the start, this body is already in the
    // world when its node's place stops being finite.
    crate->setPosition(INFINITY, 0);
    step(2);
    // One line for each node, not for each frame: "lost" has been out of place for four steps and
    // "box" for two, yet the count is two.
    EXPECT_EQ(logs.count("no finite place"), 2u);
    lost->setPosition(480, 300);
    step(30);
    EXPECT_LT(lost->getPositionY(), 300.0f) << "placed again once its node is sane";
}

} // namespace
} // namespace tolvane::test
