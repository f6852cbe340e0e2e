/*
 * Checks how position, scale, rotation and shape offset pass between nodes and their physics
 * bodies. Nodes use their parent's coordinates while bodies work in scene coordinates, so expected
 * values go through the map's scale and the camera's position where a test sets them. Dynamic
 * bodies are moved by the world and written back to their nodes; the others follow their nodes.
 * Changes to a node or an offset are checked after a step, which brings the two sides into line.
 */
#include "engine/action/MoveBy.h"
#include "tests/engine/physics/PhysicsTestScene.h"

#include <algorithm>
#include <cmath>

namespace tolvane::test {
namespace {

using namespace engine;

using PhysicsNodeSyncTest = PhysicsTest;

// True when a shape of this body covers the point, given in scene coordinates; shapes of other
// bodies there are passed over.
bool hits(PhysicsWorld* world, const Vec2& scenePoint, const PhysicsBody* body) {
    for (PhysicsShape* s : world->getShapesAtPoint(scenePoint)) {
        if (s->getBody() == body) {
            return true;
        }
    }
    return false;
}

TEST_F(PhysicsNodeSyncTest, AShapeUnderTheScaledMapIsScaledWithIt) {
    map()->setScale(0.8f);
    camera()->setPosition(-100, 50);
    Node* crate = addBody("box", {500, 300}, box(100, 100, false));
    step(1);
    const Vec2 centre(0.8f * 500 - 100, 0.8f * 300 + 50);
    const Rect bounds = crate->getPhysicsBody()->getFirstShape()->getBoundingBox();
    EXPECT_NEAR(bounds.size.width, 80.0f, 0.01f);
    EXPECT_NEAR(bounds.size.height, 80.0f, 0.01f);
    EXPECT_NEAR(bounds.getMidX(), centre.x, 0.01f);
    EXPECT_NEAR(bounds.getMidY(), centre.y, 0.01f);
    // The side of 100 becomes 80, so the edge lies 40 from the centre: 39 is inside and 41
    // outside.
    EXPECT_TRUE(hits(world(), centre + Vec2(39, 0), crate->getPhysicsBody()));
    EXPECT_FALSE(hits(world(), centre + Vec2(41, 0), crate->getPhysicsBody()));
    EXPECT_EQ(crate->getPhysicsBody()->getPosition(), centre);
}

struct MirrorCase {
    const char* what;
    bool dynamic;
    float scaleX;
    float expectedMidX; // scene x of the shape's centre; node at 300, offset +30
};

class PhysicsMirrorTest : public PhysicsTest, public ::testing::WithParamInterface<MirrorCase> {};

TEST_P(PhysicsMirrorTest, MirroringTheNodeMirrorsTheShapeOffset) {
    const MirrorCase c = GetParam();
    world()->setGravity(Vec2::ZERO);
    PhysicsBody* body = PhysicsBody::createBox(Size(20, 10), PhysicsMaterial(1, 0, 0), Vec2(30, 5));
    body->setDynamic(c.dynamic);
    Node* node = addBody("box", {300, 200}, body);
    step(1);
    node->setScaleX(c.scaleX);
    step(1);
    const Rect bounds = body->getFirstShape()->getBoundingBox();
    // The offset of 30 is scaled with its sign: -1 gives 300 - 30 = 270 and -0.5 gives 300 - 15 =
    // 285. The width takes only the size of the scale, so it is 20 and 10.
    EXPECT_NEAR(bounds.getMidX(), c.expectedMidX, 0.01f);
    EXPECT_NEAR(bounds.getMidY(), 205.0f, 0.01f);
    EXPECT_NEAR(bounds.size.width, 20.0f * std::fabs(c.scaleX), 0.01f);
    EXPECT_NEAR(node->getPositionX(), 300.0f, 0.01f) << "the body still sits at its node";
}

INSTANTIATE_TEST_SUITE_P(Bodies, PhysicsMirrorTest,
                         ::testing::Values(MirrorCase{"kinematic", false, -1.0f, 270.0f},
                                           MirrorCase{"dynamic", true, -1.0f, 270.0f},
                                           MirrorCase{"kinematicHalf", false, -0.5f, 285.0f},
                                           MirrorCase{"dynamicBack", true, 1.0f, 330.0f}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(PhysicsNodeSyncTest, MovingTheShapeOffsetFarBelowEndsTheContactAndRestoringItStartsAgain) {
    addBody("floor", {480, 100}, box(400, 40, false, 2, 1));
    Node* hero = addBody("hero", {480, 140}, box(30, 40, true, 1, 510));
    // A static actor the hero stands in; the game's begin refuses such touches.
    Node* actor = addBody("actor", {480, 150}, box(40, 40, false, 32, 1));
    // The hero spans y 120 to 160 and the actor 130 to 170, so they overlap; without the refusal
    // the two would collide and the hero could be pushed off its place.
    beginAnswer = [&](PhysicsContact& c) { return c.getNodeA() != actor && c.getNodeB() != actor; };
    step(5);
    ASSERT_EQ(countFor("begin", "actor"), 1);
    PhysicsBody* body = actor->getPhysicsBody();
    const Vec2 offset = body->getPositionOffset();
    body->setPositionOffset(Vec2(offset.x, -5000));
    step(2);
    EXPECT_EQ(countFor("separate", "actor"), 1);
    EXPECT_NEAR(body->getFirstShape()->getBoundingBox().getMidY(), 150.0f - 5000.0f, 0.01f);
    step(10);
    EXPECT_EQ(countFor("begin", "actor"), 1) << "nothing meets it down there";
    body->setPositionOffset(offset);
    step(2);
    EXPECT_EQ(countFor("begin", "actor"), 2);
    EXPECT_NEAR(hero->getPositionY(), 140.0f, 0.5f);
}

TEST_F(PhysicsNodeSyncTest, AKinematicPlatformMovedByAnActionCarriesTheBoxOnIt) {
    const PhysicsMaterial grip(10, 0, 0.7f);
    Node* platform = addBody("platform", {300, 200}, box(200, 20, false, 16, 1, grip));
    Node* crate = addBody("box", {300, 225}, box(30, 30, true, 1, 510, grip));
    step(20);
    ASSERT_NEAR(crate->getPositionY(), 225.0f, 0.5f);
    // 240 points in 3 seconds is 80 a second, the speed the box must pick up through contact
    // although the platform's own velocity reads zero.
    platform->runAction(MoveBy::create(3.0f, Vec2(240, 0)));
    step(60);
    EXPECT_EQ(platform->getPhysicsBody()->getVelocity(), Vec2::ZERO)
        << "moved by an action, not by a velocity of its own";
    EXPECT_NEAR(crate->getPhysicsBody()->getVelocity().x, 80.0f, 2.0f)
        << "it moves at the platform's speed";
    // With the 60 frames before, this makes 190, past the 180 that the move lasts.
    step(130);
    EXPECT_NEAR(platform->getPositionX(), 540.0f, 0.01f);
    EXPECT_NEAR(crate->getPositionX(), 540.0f, 3.0f) << "carried along, barely slipping";
    EXPECT_NEAR(crate->getPositionY(), 225.0f, 0.5f);
    EXPECT_EQ(countFor("separate", "box"), 0);
}

TEST_F(PhysicsNodeSyncTest, RebuildingTheHerosBodyKinematicAndBackKeepsItsPosition) {
    addBody("floor", {480, 100}, box(400, 40, false, 2, 129));
    Node* hero = addBody("hero", {400, 135}, box(30, 30, true, 1, 510));
    hero->getPhysicsBody()->setVelocity({60, 0});
    step(30);
    const Vec2 before = hero->getPosition();
    hero->setPhysicsBody(box(30, 30, false, 1, 510));
    step(1);
    // Exact equality holds because a body that is not dynamic takes its place from the node and
    // writes no drift back. The body's scene position matches too, as this test neither scales nor
    // shifts the map.
    EXPECT_EQ(hero->getPosition(), before);
    EXPECT_EQ(hero->getPhysicsBody()->getPosition(), before);
    step(30);
    EXPECT_EQ(hero->getPosition(), before) << "a kinematic body stays with its node";
    hero->setPosition(before + Vec2(50, 0)); // carried by code
    step(1);
    EXPECT_EQ(hero->getPhysicsBody()->getPosition(), before + Vec2(50, 0));
    EXPECT_EQ(hero->getPhysicsBody()->getVelocity(), Vec2::ZERO)
        << "moved by its node, it has no velocity of its own (nothing turns it by it)";
    const Vec2 carried = hero->getPosition();
    hero->setPhysicsBody(box(30, 30, true, 1, 510));
    step(1);
    // The new body starts without the old one's speed, so x must hold closely; y gets a wider
    // margin, as gravity and the floor act on it again.
    EXPECT_NEAR(hero->getPositionX(), carried.x, 1e-3f);
    EXPECT_NEAR(hero->getPositionY(), carried.y, 0.5f);
    step(30);
    EXPECT_NEAR(hero->getPositionY(), 135.0f, 0.5f);
}

TEST_F(PhysicsNodeSyncTest, DynamicBodiesWriteBackInTheirParentsSpace) {
    world()->setGravity(Vec2::ZERO);
    map()->setScale(0.5f);
    camera()->setPosition(70, -40);
    Node* crate = addBody("box", {100, 100}, box(10, 10, true));
    step(1);
    crate->getPhysicsBody()->setVelocity({30, 0}); // scene points per second
    step(60);
    // One second at 30 scene points is 60 map points at half scale, from 100 to 160; in the scene
    // the body goes from 120 to 150.
    EXPECT_NEAR(crate->getPositionX(), 100 + 30 / 0.5f, 0.01f);
    EXPECT_NEAR(crate->getPhysicsBody()->getPosition().x, 70 + 0.5f * 100 + 30, 0.01f);
}

TEST_F(PhysicsNodeSyncTest, RotationIsWrittenBackOnlyWhenEnabled) {
    world()->setGravity(Vec2::ZERO);
    PhysicsBody* spinning = PhysicsBody::createBox(Size(20, 20));
    PhysicsBody* fixed = PhysicsBody::createBox(Size(20, 20));
    fixed->setRotationEnable(false);
    Node* a = addBody("spinning", {100, 100}, spinning);
    Node* b = addBody("fixed", {300, 100}, fixed);
    step(1);
    spinning->setAngularVelocity(1.0f); // counter-clockwise
    fixed->setAngularVelocity(1.0f);
    step(60);
    // One radian counter-clockwise is about -57.3 degrees, as node rotation grows clockwise.
    EXPECT_NEAR(a->getRotation(), -180.0f / static_cast<float>(M_PI), 0.01f);
    EXPECT_EQ(b->getRotation(), 0.0f);
    a->setRotation(90);
    step(1);
    // Starting from 90, one frame of spin takes off about 0.95, giving 89.05. Had the body kept
    // its own angle, the node's 90 would be lost.
    EXPECT_NEAR(spinning->getRotation(), 90.0f - 1.0f * 180 / M_PI / 60, 0.01f)
        << "the node's own rotation is taken first";
}

TEST_F(PhysicsNodeSyncTest, GravityCanBeSwitchedOffPerBody) {
    PhysicsBody* floating = box(10, 10, true);
    floating->setGravityEnable(false);
    Node* a = addBody("floating", {100, 300}, floating);
    Node* b = addBody("falling", {200, 300}, box(10, 10, true));
    step(30);
    // Compared exactly, since with gravity off nothing acts on this body.
    EXPECT_EQ(a->getPositionY(), 300.0f);
    EXPECT_LT(b->getPositionY(), 290.0f);
}

TEST_F(PhysicsNodeSyncTest, MassComesFromDensityUnlessSet) {
    PhysicsBody* body = PhysicsBody::createBox(Size(10, 20), PhysicsMaterial(3, 0, 0));
    map()->setScale(0.5f);
    addBody("box", {100, 300}, body);
    step(1);
    // The 10 by 20 box is 5 by 10 at half scale: an area of 50 times density 3 gives 150.
    EXPECT_NEAR(body->getMass(), 3 * 5 * 10, 1e-3f) << "the area under the map's scale";
    // A mass set by hand replaces the derived one at once, without a step.
    body->setMass(100);
    EXPECT_NEAR(body->getMass(), 100, 1e-3f);
}

} // namespace
} // namespace tolvane::test
