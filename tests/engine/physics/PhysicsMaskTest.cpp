#include "tests/engine/physics/PhysicsTestScene.h"

namespace tolvane::test {
namespace {

using namespace engine;

// A moving body meets a still one. Categories are the game's (1 hero, 2 floor, 4 wall, 8 deadly
// zone, 16 platform, 32 actor, 64 map border, 128 projectile, 256 conveyor) with its masks 510,
// 129, 1 and 7; the last rows split collision and contact-test masks to show which side of each
// rule is "each" and which is "either".
struct MaskCase {
    const char* name;
    int movingCategory, movingCollision, movingContact;
    int stillCategory, stillCollision, stillContact;
    bool collides;
    bool heard;
};

const MaskCase kCases[] = {
    {"heroFloor", 1, 510, 510, 2, 129, 129, true, true},
    {"heroWall", 1, 510, 510, 4, 129, 129, true, true},
    {"heroDeadly", 1, 510, 510, 8, 1, 1, true, true},
    {"heroPlatform", 1, 510, 510, 16, 1, 1, true, true},
    {"heroActor", 1, 510, 510, 32, 1, 1, true, true},
    {"heroBorder", 1, 510, 510, 64, 1, 1, true, true},
    {"heroProjectile", 1, 510, 510, 128, 7, 7, true, true},
    {"heroConveyor", 1, 510, 510, 256, 1, 1, true, true},
    {"projectileFloor", 128, 7, 7, 2, 129, 129, true, true},
    {"projectileWall", 128, 7, 7, 4, 129, 129, true, true},
    {"projectileDeadly", 128, 7, 7, 8, 1, 1, false, false},
    {"projectilePlatform", 128, 7, 7, 16, 1, 1, false, false},
    {"projectileActor", 128, 7, 7, 32, 1, 1, false, false},
    {"projectileConveyor", 128, 7, 7, 256, 1, 1, false, false},
    {"actorFloor", 32, 1, 1, 2, 129, 129, false, false},
    {"platformWall", 16, 1, 1, 4, 129, 129, false, false},
    {"conveyorFloor", 256, 1, 1, 2, 129, 129, false, false},
    {"heroHero", 1, 510, 510, 1, 510, 510, false, false},
    // Collision needs both ways; hearing needs one.
    {"oneSidedCollision", 1, 2, 0, 2, 0, 0, false, false},
    {"collideUnheard", 1, 2, 0, 2, 1, 0, true, false},
    {"heardByTheMover", 1, 0, 2, 2, 0, 0, false, true},
    {"heardByTheStill", 1, 0, 0, 2, 0, 1, false, true},
    {"collideHeardOneWay", 1, 2, 0, 2, 1, 1, true, true},
};

class PhysicsMaskTest : public PhysicsTest {};

TEST_F(PhysicsMaskTest, PairsCollideAndAreHeardExactlyAsTheMasksSay) {
    world()->setGravity(Vec2::ZERO);
    std::vector<Node*> movers;
    int column = 0;
    for (const MaskCase& c : kCases) {
        const float x = 200.0f * column++;
        PhysicsBody* still = PhysicsBody::createBox(Size(100, 20), PhysicsMaterial(1, 0, 0));
        still->setDynamic(false);
        still->setCategoryBitmask(c.stillCategory);
        still->setCollisionBitmask(c.stillCollision);
        still->setContactTestBitmask(c.stillContact);
        addBody(std::string(c.name) + "-still", {x, 100}, still);
        PhysicsBody* moving = PhysicsBody::createBox(Size(20, 20), PhysicsMaterial(1, 0, 0));
        moving->setRotationEnable(false);
        moving->setCategoryBitmask(c.movingCategory);
        moving->setCollisionBitmask(c.movingCollision);
        moving->setContactTestBitmask(c.movingContact);
        moving->setVelocity({0, -120});
        movers.push_back(addBody(std::string(c.name) + "-moving", {x, 140}, moving));
    }
    step(60); // one second: 120 points down, through the still box unless it stops it
    for (size_t i = 0; i < movers.size(); ++i) {
        const MaskCase& c = kCases[i];
        const std::string name = std::string(c.name) + "-moving";
        SCOPED_TRACE(c.name);
        if (c.collides) {
            EXPECT_NEAR(movers[i]->getPositionY(), 120.0f, 0.5f) << "stopped on top";
        } else {
            EXPECT_NEAR(movers[i]->getPositionY(), 20.0f, 0.5f) << "passed through";
        }
        EXPECT_EQ(countFor("begin", name), c.heard ? 1 : 0);
        EXPECT_EQ(countFor("separate", name), c.heard && !c.collides ? 1 : 0);
        // Pre-solve for every heard pair that touches; post-solve only where they collide.
        EXPECT_EQ(countFor("pre", name) > 0, c.heard);
        EXPECT_EQ(countFor("post", name) > 0, c.heard && c.collides);
    }
}

} // namespace
} // namespace tolvane::test
