/*
 * Steps small scenes of boxes frame by frame and checks which contact events a listener hears, in
 * what order, and what the answers from begin and pre-solve do to the collision. Tests that need
 * an answer set beginAnswer or preSolveAnswer before stepping, then results are read from the
 * events log, often through kindsFor and countFor. Further tests change the scene from inside a
 * callback, pause the listener's scene, listen on another scene, pair bodies that are not dynamic,
 * and move the camera under a resting contact.
 */
#include "engine/action/MoveBy.h"
#include "engine/input/EventDispatcher.h"
#include "tests/engine/physics/PhysicsTestScene.h"
#include "tests/support/CaseName.h"

#include <algorithm>

namespace tolvane::test {
namespace {

using namespace engine;

using PhysicsContactTest = PhysicsTest;

// Events about one node, with the kind only.
std::vector<std::string> kindsFor(const std::vector<std::string>& events, const std::string& name) {
    std::vector<std::string> out;
    for (const auto& e : events) {
        const auto space = e.find(' ');
        // The names after the first space are padded so that only a whole name matches: box is
        // found in "begin floor box" but not in "begin floor boxes". An event without a space
        // would make substr throw.
        if ((" " + e.substr(space) + " ").find(" " + name + " ") != std::string::npos) {
            const std::string kind = e.substr(0, space);
            // Repeats in a row collapse into one, so pre, pre, post becomes pre, post.
            if (out.empty() || out.back() != kind) {
                out.push_back(kind);
            }
        }
    }
    return out;
}

TEST_F(PhysicsContactTest, ATouchingPairHearsBeginPreSolvePostSolveThenSeparate) {
    addBody("floor", {480, 100}, box(400, 40, false));
    Node* crate = addBody("box", {480, 160}, box(40, 40, true));
    step(30);
    crate->setPosition(480, 400); // lifted off by code
    step(5);
    auto kinds = kindsFor(events, "box");
    // pre and post alternate once per substep in between.
    ASSERT_GE(kinds.size(), 4u);
    EXPECT_EQ(kinds.front(), "begin");
    EXPECT_EQ(kinds[1], "pre");
    EXPECT_EQ(kinds[2], "post");
    EXPECT_EQ(kinds.back(), "separate");
    EXPECT_EQ(countFor("begin", "box"), 1);
    EXPECT_EQ(countFor("separate", "box"), 1);
    EXPECT_EQ(countFor("pre", "box"), countFor("post", "box"));
    // Skips the first and last entries, begin and separate. What is left must alternate, pre at
    // odd indexes and post at even ones.
    for (size_t i = 1; i + 1 < kinds.size(); ++i) {
        EXPECT_EQ(kinds[i], i % 2 == 1 ? "pre" : "post") << i;
    }
}

TEST_F(PhysicsContactTest, AFalseBeginMeansNoCollisionAndOnlySeparateFollows) {
    beginAnswer = [](PhysicsContact&) { return false; };
    addBody("floor", {480, 100}, box(400, 40, false));
    Node* crate = addBody("box", {480, 160}, box(40, 40, true));
    step(60);
    EXPECT_LT(crate->getPositionY(), 0.0f) << "it fell through the floor";
    EXPECT_EQ(kindsFor(events, "box"), (std::vector<std::string>{"begin", "separate"}));
}

TEST_F(PhysicsContactTest, PreSolveFalseSkipsOnlyThatStep) {
    int refusals = 8; // one frame's worth
    // Counts from 8 down to 1 while answering false, then stays at or below zero and answers true
    // for the rest of the test.
    preSolveAnswer = [&](PhysicsContact&) { return refusals-- <= 0; };
    addBody("floor", {480, 100}, box(400, 40, false));
    Node* crate = addBody("box", {480, 140}, box(40, 40, true));
    step(90);
    EXPECT_NEAR(crate->getPositionY(), 140.0f, 0.5f) << "held once pre-solve agrees";
    EXPECT_EQ(countFor("begin", "box"), 1);
    EXPECT_GT(countFor("post", "box"), 0);
}

// The one-way floor of the level: while the body is below the floor, begin says no; once it
// has come down on the floor from above, the floor holds it.
TEST_F(PhysicsContactTest, OneWayFloorLetsABodyUpThroughAndHoldsItOnTheWayDown) {
    Node* floor = addBody("floor", {480, 300}, box(400, 20, false));
    Node* hero = addBody("hero", {480, 250}, box(30, 30, true));
    beginAnswer = [&](PhysicsContact& c) {
        Node* other = c.getNodeA() == floor ? c.getNodeB() : c.getNodeA();
        const float heroBottom = other->getPositionY() - 15;
        // The floor's top is at 310, with 2 points allowed for overlap. Rising, the hero first
        // touches at about y 275, bottom 260, and is refused; coming down, its bottom is near 310,
        // above the limit of 308, and it is held.
        return heroBottom >= floor->getPositionY() + 10 - 2;
    };
    step(1);
    hero->getPhysicsBody()->setVelocity({0, 600});
    float highest = 0;
    for (int i = 0; i < 120; ++i) {
        step(1);
        highest = std::max(highest, hero->getPositionY());
    }
    EXPECT_GT(highest, 330.0f) << "it went up through the floor";
    EXPECT_NEAR(hero->getPositionY(), 325.0f, 0.5f) << "and rests on it";
    EXPECT_EQ(kindsFor(events, "hero").front(), "begin");
    EXPECT_EQ(countFor("begin", "hero"), 2);
    EXPECT_EQ(countFor("separate", "hero"), 1);
    EXPECT_GT(countFor("post", "hero"), 0);
}

TEST_F(PhysicsContactTest, ContactPointsAreInSceneCoordinatesWhateverTheCamera) {
    map()->setScale(0.8f);
    camera()->setPosition(-300, 120);
    addBody("floor", {500, 100}, box(400, 40, false));
    addBody("box", {500, 160}, box(40, 40, true));
    std::vector<Vec2> points;
    beginAnswer = [&](PhysicsContact& c) {
        const PhysicsContactData* data = c.getContactData();
        for (int i = 0; i < data->count; ++i) {
            points.push_back(data->points[i]);
        }
        return true;
    };
    step(40);
    ASSERT_FALSE(points.empty());
    // The floor's top lies at map y 120: scene y = 0.8 * 120 + 120.
    for (const Vec2& p : points) {
        EXPECT_NEAR(p.y, 216.0f, 0.5f);
        // Map x 500 lands at scene x 100, and the points may lie up to half the scaled box, 16, to
        // either side.
        EXPECT_NEAR(p.x, 500 * 0.8f - 300, 0.8f * 20 + 0.5f);
    }
}

TEST_F(PhysicsContactTest, ANodeRemovedInBeginIsGoneAfterTheStepAndNeverNamedAgain) {
    addBody("floor", {480, 100}, box(400, 40, false));
    // Two shapes of the coin touch the floor at once, and a second body touches the coin.
    Node* coin = addBody("coin", {480, 125}, box(60, 10, true));
    addBody("other", {480, 150}, box(20, 20, true));
    PhysicsBody* coinBody = coin->getPhysicsBody();
    // Keeps the body alive after its node is destroyed, so that its node and world can still be
    // asked for below.
    RefPtr<PhysicsBody> keepBody(coinBody);
    bool removed = false;
    size_t eventsAtRemoval = 0;
    beginAnswer = [&](PhysicsContact& c) {
        // The flag comes first: once the coin is destroyed its pointer must not be used for a
        // second removal, nor matched against a later node at the same address.
        if (!removed && (c.getNodeA() == coin || c.getNodeB() == coin)) {
            removed = true;
            coin->removeFromParent(); // the last reference: the node is destroyed here
            eventsAtRemoval = events.size();
        }
        return true;
    };
    step(3);
    ASSERT_TRUE(removed);
    EXPECT_EQ(coinBody->getNode(), nullptr);
    EXPECT_EQ(coinBody->getWorld(), nullptr);
    const auto bodies = world()->getAllBodies();
    EXPECT_EQ(std::find(bodies.begin(), bodies.end(), coinBody), bodies.end());
    // Events logged from the removal on must not name the coin. Two spaces in a row would mean an
    // empty name.
    for (size_t i = eventsAtRemoval; i < events.size(); ++i) {
        EXPECT_EQ(events[i].find("coin"), std::string::npos) << events[i];
        EXPECT_EQ(events[i].find("  "), std::string::npos) << "a contact without its node";
    }
    step(30);
    EXPECT_GT(countFor("pre", "other"), 0) << "the rest of the world carries on";
}

TEST_F(PhysicsContactTest, ChangesAskedForDuringAStepHappenAfterItInOrder) {
    addBody("floor", {480, 100}, box(400, 40, false));
    Node* hero = addBody("hero", {480, 160}, box(30, 30, true));
    Node* coin = addBody("coin", {300, 160}, box(30, 30, true));
    // Starts out not dynamic, so the later setDynamic(true) has to take effect on a body whose own
    // swap was asked for during the same step.
    RefPtr<PhysicsBody> replacement(box(30, 30, false));
    RefPtr<PhysicsBody> oldHeroBody(hero->getPhysicsBody());
    bool done = false;
    beginAnswer = [&](PhysicsContact& c) {
        if (!done && (c.getNodeA() == hero || c.getNodeB() == hero)) {
            done = true;
            hero->setPhysicsBody(replacement.get()); // replace...
            replacement->setDynamic(true);           // ...then change it
            coin->getPhysicsBody()->setDynamic(false);
            // Holds the coin between leaving the map and returning. If the two requests were
            // carried out in the wrong order, the coin's body would end up outside the world.
            RefPtr<Node> keep(coin);
            coin->removeFromParent(); // taken out...
            map()->addChild(coin);    // ...and back in
            EXPECT_TRUE(world()->isLocked());
        }
        return true;
    };
    step(20);
    ASSERT_TRUE(done);
    EXPECT_EQ(oldHeroBody->getWorld(), nullptr);
    EXPECT_EQ(replacement->getWorld(), world());
    EXPECT_TRUE(replacement->isDynamic());
    EXPECT_EQ(coin->getPhysicsBody()->getWorld(), world());
    EXPECT_FALSE(coin->getPhysicsBody()->isDynamic());
    EXPECT_NEAR(hero->getPositionY(), 135.0f, 0.5f) << "the new dynamic body lands";
    const float coinY = coin->getPositionY();
    step(20);
    EXPECT_EQ(coin->getPositionY(), coinY) << "kinematic now: it stays where its node is";
}

TEST_F(PhysicsContactTest, APausedListenerHearsNothingAndResumesWithItsNode) {
    addBody("floor", {480, 100}, box(400, 40, false));
    addBody("box", {480, 140}, box(40, 40, true));
    step(2);
    // Shows the listener was hearing this contact before the pause, so the silence afterwards
    // means something.
    ASSERT_GT(count("pre"), 0);
    scene()->pause();
    events.clear();
    step(10);
    EXPECT_TRUE(events.empty());
    scene()->resume();
    step(1);
    EXPECT_GT(count("pre"), 0);
}

TEST_F(PhysicsContactTest, AListenerOnAnotherSceneHearsNothing) {
    Scene* elsewhere = Scene::create();
    RefPtr<Scene> keep(elsewhere);
    auto* other = EventListenerPhysicsContact::create();
    int heard = 0;
    other->onContactBegin = [&](PhysicsContact&) {
        ++heard;
        return true;
    };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(other, elsewhere);
    addBody("floor", {480, 100}, box(400, 40, false));
    addBody("box", {480, 160}, box(40, 40, true));
    step(30);
    EXPECT_EQ(heard, 0);
    // The boxes did meet, so the zero above is not for want of a contact.
    EXPECT_EQ(countFor("begin", "box"), 1);
    // The callback refers to the local heard, so it must be gone before the test returns.
    director()->getEventDispatcher()->removeEventListener(other);
}

} // namespace
} // namespace tolvane::test

namespace tolvane::test {
namespace {

using namespace engine;

// Bodies that are not dynamic meet too: the carried hero against resting actors, projectiles
// moved by code against walls. Resting terrain is kept static inside Chipmunk, which never
// pairs two static bodies, so this checks the world does not hide a pair that must be heard.
struct StillPair {
    const char* name;
    // Each mask is passed to box with its category; a bit shared between one body's mask and the
    // other's category lets the pair be heard.
    int categoryA, maskA;
    int categoryB, maskB;
    bool aMoves;
    bool heard;
};

class PhysicsStillPairTest : public PhysicsTest, public ::testing::WithParamInterface<StillPair> {};

TEST_P(PhysicsStillPairTest, NonDynamicBodiesHearEachOtherWhenTheMasksSaySo) {
    const StillPair c = GetParam();
    addBody("floor", {480, 100}, box(400, 40, false, 2, 129)); // static terrain first
    // Both boxes have their bottom at y 125, five points above the floor's top, so a begin for
    // either can only come from the other.
    Node* a =
        addBody("a", {c.aMoves ? 300.0f : 480.0f, 140}, box(30, 30, false, c.categoryA, c.maskA));
    addBody("b", {480, 140}, box(30, 30, false, c.categoryB, c.maskB));
    step(2);
    if (c.aMoves) {
        a->runAction(MoveBy::create(1.0f, Vec2(180, 0)));
    }
    // The gap of 150 between the boxes closes at 180 a second, in about 50 frames, well within
    // these 70.
    step(70);
    EXPECT_EQ(countFor("begin", "a") > 0 && countFor("begin", "b") > 0, c.heard);
}

// For example, actorOnActor sets mask 1 against category 32 on both sides, which share no bit, so
// nothing is heard; projectileOnWall sets 7 against 4, which do.
INSTANTIATE_TEST_SUITE_P(
    Pairs, PhysicsStillPairTest,
    ::testing::Values(StillPair{"heroOnActor", 1, 510, 32, 1, false, true},
                      StillPair{"heroWalksIntoActor", 1, 510, 32, 1, true, true},
                      StillPair{"actorOnActor", 32, 1, 32, 1, false, false},
                      StillPair{"projectileOnWall", 128, 7, 4, 129, false, true},
                      StillPair{"projectileIntoWall", 128, 7, 4, 129, true, true},
                      StillPair{"defaultsMeet", -1, -1, -1, -1, false, true}),
    tolvane::test::CaseName{});

TEST_F(PhysicsContactTest, ABodyOutsideTheMapMovesTheFrameWithoutDisturbingContacts) {
    camera()->setPosition(-200, 30);
    map()->setScale(0.8f);
    addBody("floor", {480, 100}, box(400, 40, false));
    Node* crate = addBody("box", {480, 160}, box(40, 40, true));
    step(60);
    const float rested = crate->getPositionY();
    ASSERT_EQ(countFor("begin", "box"), 1);
    // A body straight on the scene: the world can no longer follow the map alone.
    addBody("marker", {50, 600}, box(10, 10, false, 512, 0), scene());
    for (int i = 0; i < 30; ++i) {
        camera()->setPosition(camera()->getPosition() + Vec2(-5, 0));
        step(1);
    }
    EXPECT_NEAR(crate->getPositionY(), rested, 0.01f);
    EXPECT_EQ(countFor("separate", "box"), 0);
    EXPECT_EQ(countFor("begin", "box"), 1);
    // The body lives in scene space, so its height is the map height scaled by 0.8 plus the
    // camera's 30, about 142 for a crate resting at 140. The camera moves only in x, so the 30
    // still holds.
    EXPECT_NEAR(crate->getPhysicsBody()->getPosition().y, 0.8f * rested + 30, 0.01f);
}

} // namespace
} // namespace tolvane::test
