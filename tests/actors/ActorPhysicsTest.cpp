// What an actor does with its physics body: facing from the body's velocity, stepping out of
// collisions and back, and turning into a bullet.
#include "actors/Actor.h"
#include "engine/input/EventDispatcher.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/actors/ActorTestBase.h"

#include <string>

namespace tolvane::test {
namespace {

// Checks how an actor drives its physics body, stepping the world where contacts or flight matter
// and calling update directly where only the facing does. The fixture turns gravity off and counts
// the contact beginnings that involve the actor. buildPair then sets up an actor and a hero that
// overlap, and the test reads the count between steps. The count is not reset within a test, so an
// expected value includes the contacts that came before.
constexpr int kHeroCategory = 1;
constexpr int kActorCategory = 32;

class ActorPhysicsTest : public ActorTestBase {
protected:
    void SetUp() override {
        ActorTestBase::SetUp();
        // The base class has just made the scene, so its world exists here. Without gravity a
        // bullet's path is a straight line that can be worked out by hand.
        scene()->getPhysicsWorld()->setGravity(engine::Vec2(0, 0));
        auto* listener = engine::EventListenerPhysicsContact::create();
        listener->onContactBegin = [this](engine::PhysicsContact& c) {
            // The two nodes of a contact can come in either order, so both are compared.
            if (c.getNodeA() == actor || c.getNodeB() == actor) {
                ++begins;
            }
            return false; // touches only; nobody is pushed
        };
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene());
    }

    // A record actor with a static box shifted by its offset, and a hero overlapping it.
    void buildPair(const engine::Vec2& offset) {
        actor = add(Actor::createActor(1, "frog_walk_01.png"), {480, 300});
        // The actor gets the same offset as the shape below, since restoreCollisions takes no
        // argument and has to bring the shape back to it.
        actor->bodyOffset = offset;
        auto* body = engine::PhysicsBody::createBox(engine::Size(60, 60),
                                                    engine::PhysicsMaterial(10, 0, 0.7f), offset);
        body->setDynamic(false);
        // Each side's masks name the other's category, 32 against 1, so the pair passes the
        // contact test from both sides.
        body->setCategoryBitmask(kActorCategory);
        body->setCollisionBitmask(kHeroCategory);
        body->setContactTestBitmask(kHeroCategory);
        actor->setPhysicsBody(body);

        hero = engine::Node::create();
        // Centred on the shifted box: with the offset (6, -8) the hero stands at (486, 292), its
        // 30 by 30 box wholly inside the 60 by 60 one.
        hero->setPosition(engine::Vec2(480, 300) + offset);
        auto* heroBody = engine::PhysicsBody::createBox(engine::Size(30, 30));
        heroBody->setGravityEnable(false);
        heroBody->setCategoryBitmask(kHeroCategory);
        heroBody->setCollisionBitmask(kActorCategory);
        heroBody->setContactTestBitmask(kActorCategory);
        hero->setPhysicsBody(heroBody);
        scene()->addChild(hero);
    }

    Actor* actor = nullptr;
    engine::Node* hero = nullptr;
    int begins = 0;
};

struct FacingCase {
    const char* what;
    float startScaleX;
    float velocityX;
    float expectedScaleX;
};

void PrintTo(const FacingCase& c, std::ostream* os) {
    *os << c.what;
}

class FacingTest : public ActorPhysicsTest, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(FacingTest, TheSpriteFacesTheWayTheBodyMovesPastTheDeadBand) {
    const FacingCase& c = GetParam();
    Actor* a = add(Actor::createActor(0, "tolvane_walk_01.png"));
    auto* body = engine::PhysicsBody::createBox(engine::Size(40, 40));
    body->setGravityEnable(false);
    a->setPhysicsBody(body);
    a->setScale(c.startScaleX, 1.0f);
    // The y speed of 50 is far past the dead band, so a sprite that turned on anything but the x
    // velocity would show up in the slow cases.
    body->setVelocity(engine::Vec2(c.velocityX, 50.0f));
    a->update(1.0f / 60);
    EXPECT_EQ(a->getScaleX(), c.expectedScaleX);
    EXPECT_EQ(a->getScaleY(), 1.0f);
}

// The values 0.005 and 0.02 enclose the edge of the dead band without fixing it exactly. The slow
// cases start facing against the movement, so keeping the old facing can be told from turning.
INSTANTIATE_TEST_SUITE_P(Velocities, FacingTest,
                         ::testing::Values(FacingCase{"SlowLeftKeepsRight", 1, -0.005f, 1},
                                           FacingCase{"LeftTurnsLeft", 1, -0.02f, -1},
                                           FacingCase{"SlowRightKeepsLeft", -1, 0.005f, -1},
                                           FacingCase{"RightTurnsRight", -1, 0.02f, 1},
                                           FacingCase{"StillKeepsLeft", -1, 0.0f, -1},
                                           FacingCase{"FastLeft", 1, -300.0f, -1}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(ActorPhysicsTest, WithoutABodyTheStepLeavesTheScaleAlone) {
    Actor* a = add(Actor::createActor(1, "frog_walk_01.png"));
    a->setScale(-1.0f, 1.0f);
    a->update(1.0f / 60);
    EXPECT_EQ(a->getScaleX(), -1.0f);
}

TEST_F(ActorPhysicsTest, AnInvalidatedActorMeetsNothingUntilRestored) {
    const engine::Vec2 offset(6, -8);
    buildPair(offset);
    step(3);
    ASSERT_EQ(begins, 1) << "overlapping at first";

    actor->invalidateCollisions();
    EXPECT_EQ(actor->getPhysicsBody()->getPositionOffset(), engine::Vec2(offset.x, -5000));
    step(10);
    EXPECT_EQ(begins, 1) << "nothing reaches it down there";
    EXPECT_TRUE(actor->isVisible());
    EXPECT_EQ(actor->getPosition(), engine::Vec2(480, 300)) << "drawn where it was";
    // The node itself stays at y 300, so the shape's centre should lie at 300 - 5000 = -4700,
    // while x keeps the offset's 6.
    const engine::Rect away = actor->getPhysicsBody()->getFirstShape()->getBoundingBox();
    EXPECT_NEAR(away.getMidX(), 480 + offset.x, 0.01f);
    EXPECT_NEAR(away.getMidY(), 300 - 5000, 0.01f);

    actor->restoreCollisions();
    EXPECT_EQ(actor->getPhysicsBody()->getPositionOffset(), offset);
    // The listener refused the first collision, so the hero was not pushed away and is still in
    // place for a second contact to begin.
    step(3);
    EXPECT_EQ(begins, 2) << "contacts come back at the old shape position";
    const engine::Rect back = actor->getPhysicsBody()->getFirstShape()->getBoundingBox();
    EXPECT_NEAR(back.getMidX(), 480 + offset.x, 0.01f);
    EXPECT_NEAR(back.getMidY(), 300 + offset.y, 0.01f);
}

TEST_F(ActorPhysicsTest, WithoutABodyCollisionCallsOnlyLog) {
    Actor* a = add(Actor::createActor(1, "frog_walk_01.png"));
    LogCapture log;
    a->invalidateCollisions();
    a->restoreCollisions();
    a->startBullet(engine::Vec2(10, 0));
    EXPECT_EQ(log.count("without a body"), 3u);
}

TEST_F(ActorPhysicsTest, ABulletFliesDynamicAndTurning) {
    Actor* a = add(Actor::createActor(22, "korrel_shot_01.png"), {300, 300});
    auto* body = engine::PhysicsBody::createCircle(10);
    body->setDynamic(false);
    body->setRotationEnable(false);
    body->setGravityEnable(false);
    a->setPhysicsBody(body);
    a->startBullet(engine::Vec2(120, 60));
    EXPECT_TRUE(body->isDynamic());
    EXPECT_TRUE(body->isRotationEnabled());
    EXPECT_EQ(body->getVelocity(), engine::Vec2(120, 60));
    step(30);
    // 30 steps at 60 per second are half a second, so (120, 60) carries it (60, 30) on from (300,
    // 300). The tolerance of 2 is one step's travel in x.
    EXPECT_NEAR(a->getPositionX(), 360, 2);
    EXPECT_NEAR(a->getPositionY(), 330, 2);
}

} // namespace
} // namespace tolvane::test
