/*
 * Makes seeded random changes to nodes and their physics bodies, both between frames and inside
 * the contact callbacks, then compares the world with the node tree. Each frame changes one node,
 * may put a parked one back, steps once and recounts the bodies. The callbacks only count bad
 * contacts, and that total is judged after the last frame. One random stream drives both places,
 * so a change in how often it is drawn alters everything that follows for that seed.
 */
#include "engine/input/EventDispatcher.h"
#include "tests/engine/physics/PhysicsTestScene.h"

#include <random>

namespace tolvane::test {
namespace {

using namespace engine;

// Bodies added, removed, replaced, re-typed and moved out of collisions at random, from inside
// the contact callbacks and between frames. Every callback must name live nodes of the running
// scene, and the world must hold exactly the bodies of the nodes in it. Run under ASan, this
// also catches any use of a body, shape or contact after it has gone.
class PhysicsChurnTest : public PhysicsTest, public ::testing::WithParamInterface<unsigned> {
protected:
    void churn(Node* node) {
        switch (rng() % 5) {
        case 0: {
            // Removal drops the parent's reference, so this one keeps the node alive until it is
            // added back or parked. The raw pointers in nodes rely on that.
            RefPtr<Node> keep(node);
            node->removeFromParent();
            if (rng() % 2 == 0) {
                map()->addChild(node);
            } else {
                parked.emplace_back(node);
            }
            break;
        }
        case 1:
            node->setPhysicsBody(box(10.0f + rng() % 30, 10.0f + rng() % 30, rng() % 2 == 0));
            break;
        case 2:
            if (PhysicsBody* b = node->getPhysicsBody()) {
                b->setDynamic(!b->isDynamic());
            }
            break;
        case 3:
            if (PhysicsBody* b = node->getPhysicsBody()) {
                // Toggles the offset: zero becomes -5000, far below the floor, and the next visit
                // finds -5000 under the -1000 limit and puts zero back.
                b->setPositionOffset(b->getPositionOffset().y < -1000 ? Vec2::ZERO
                                                                      : Vec2(0, -5000));
            }
            break;
        default:
            node->setPosition(200.0f + rng() % 560, 150.0f + rng() % 300);
            break;
        }
    }

    bool live(const Node* node) const {
        return node && node->isRunning() && node->getScene() == scene();
    }

    std::mt19937 rng{GetParam()};
    std::vector<RefPtr<Node>> parked;
    std::vector<Node*> nodes;
    int bad = 0;
};

TEST_P(PhysicsChurnTest, RandomChangesInAndOutOfCallbacksKeepTheWorldConsistent) {
    addBody("floor", {480, 100}, box(600, 40, false));
    for (int i = 0; i < 30; ++i) {
        // Within each run of seven, neighbours are 18 apart across and 13 up, less than the box
        // size of 20, so they overlap from the start.
        nodes.push_back(addBody("n" + std::to_string(i), {200.0f + 18 * i, 160.0f + 13 * (i % 7)},
                                box(20, 20, true)));
    }
    auto check = [this](PhysicsContact& c) {
        bad += live(c.getNodeA()) && live(c.getNodeB()) ? 0 : 1;
    };
    auto* churner = EventListenerPhysicsContact::create();
    churner->onContactBegin = [&](PhysicsContact& c) {
        check(c);
        if (rng() % 3 == 0) {
            churn(nodes[rng() % nodes.size()]);
        }
        return rng() % 4 != 0;
    };
    churner->onContactPreSolve = [&](PhysicsContact& c, PhysicsContactPreSolve&) {
        check(c);
        // Drawn far more rarely than in begin, since pre-solve comes again for every substep in
        // which a pair stays in touch.
        if (rng() % 50 == 0) {
            churn(nodes[rng() % nodes.size()]);
        }
        return true;
    };
    churner->onContactPostSolve = [&](PhysicsContact& c, const PhysicsContactPostSolve&) {
        check(c);
    };
    churner->onContactSeparate = [&](PhysicsContact& c) {
        check(c);
        if (rng() % 5 == 0) {
            churn(nodes[rng() % nodes.size()]);
        }
    };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(churner, scene());

    for (int frame = 0; frame < 400; ++frame) {
        churn(nodes[rng() % nodes.size()]);
        if (!parked.empty() && rng() % 3 == 0) {
            map()->addChild(parked.back().get());
            parked.pop_back();
        }
        step(1);
        ASSERT_FALSE(world()->isLocked());
        // Churn picks only from nodes, so the floor stays in the world throughout. A replaced body
        // left behind would push the world's count above this one.
        size_t expected = 1; // the floor
        for (Node* n : nodes) {
            if (n->isRunning() && n->getPhysicsBody()) {
                ++expected;
                ASSERT_EQ(n->getPhysicsBody()->getWorld(), world()) << n->getName();
            } else if (n->getPhysicsBody()) {
                ASSERT_EQ(n->getPhysicsBody()->getWorld(), nullptr) << n->getName();
            }
        }
        ASSERT_EQ(world()->getAllBodies().size(), expected) << "frame " << frame;
    }
    EXPECT_EQ(bad, 0);
    EXPECT_GT(count("begin"), 50) << "the churn had contacts to work on";
}

INSTANTIATE_TEST_SUITE_P(Seeds, PhysicsChurnTest, ::testing::Values(7u, 11u, 2026u, 31337u));

} // namespace
} // namespace tolvane::test
