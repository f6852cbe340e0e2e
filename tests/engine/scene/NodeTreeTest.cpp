/*
 * Pins down the rules of the node tree: sibling order, ownership, enter and exit order, and what
 * happens to actions and scheduled callbacks when a node is paused, removed or cleaned up. Several
 * tests change the tree from inside a callback while the engine is still walking it. Nodes start
 * out in the autorelease pool and survive its draining only if a parent or a RefPtr holds them, so
 * tests that step the engine take care of who owns what. JournalNode records life cycle calls in a
 * vector owned by the fixture, and tests compare that vector with the expected order.
 */
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveBy.h"
#include "engine/action/Sequence.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/system/Scheduler.h"
#include "tests/support/HeadlessTest.h"

#include <string>
#include <vector>

namespace {

using engine::Node;
using engine::RefPtr;
using engine::Scene;

// Writes its life cycle into a shared journal.
class JournalNode : public Node {
public:
    static JournalNode* create(const std::string& name, std::vector<std::string>* journal) {
        auto* n = new JournalNode();
        n->setName(name);
        n->_journal = journal;
        n->autorelease();
        return n;
    }
    // The base class runs first and enters the children, so a child's entry comes before its
    // parent's. The hook runs last, when this node has already entered.
    void onEnter() override {
        Node::onEnter();
        _journal->push_back("enter " + getName());
        if (onEnterHook) {
            onEnterHook();
        }
    }
    // Mirror image of onEnter: the entry and the hook come before the base class passes the exit
    // on, so a parent is journalled ahead of its children.
    void onExit() override {
        _journal->push_back("exit " + getName());
        if (onExitHook) {
            onExitHook();
        }
        Node::onExit();
    }
    // Written before the base class cleans up the children, which again puts the parent first.
    void cleanup() override {
        _journal->push_back("cleanup " + getName());
        Node::cleanup();
    }
    std::function<void()> onEnterHook;
    std::function<void()> onExitHook;

private:
    // Not owned; it must outlive the node, because exit and cleanup still write to it during
    // teardown.
    std::vector<std::string>* _journal = nullptr;
};

std::vector<std::string> names(const Node* parent) {
    std::vector<std::string> out;
    for (const Node* child : parent->getChildren()) {
        out.push_back(child->getName());
    }
    return out;
}

class NodeTreeTest : public tolvane::test::HeadlessTest {
protected:
    // Outlives the scenes, which the fixture takes down after the test body.
    std::vector<std::string> journal;
};

TEST_F(NodeTreeTest, ChildrenSortByZAndKeepInsertionOrderForEqualZ) {
    Node* parent = Node::create();
    const std::vector<std::pair<const char*, int>> adds = {{"a", 0}, {"b", -1}, {"c", 0},
                                                           {"d", 5}, {"e", -1}, {"f", 0}};
    for (auto [name, z] : adds) {
        Node* n = Node::create();
        parent->addChild(n, z, name);
    }
    // The two nodes at -1 come first, then the three at 0, then d at 5; within a group the order
    // of adding holds, as b before e.
    EXPECT_EQ(names(parent), (std::vector<std::string>{"b", "e", "a", "c", "f", "d"}));

    // Reordering to an equal z puts the node after the others of that z.
    parent->reorderChild(parent->getChildByName("a"), 0);
    EXPECT_EQ(names(parent), (std::vector<std::string>{"b", "e", "c", "f", "a", "d"}));
    // Setting the z order on the child itself re-sorts the parent's list as well: -2 is now the
    // lowest value, so d moves from last to first.
    parent->getChildByName("d")->setLocalZOrder(-2);
    EXPECT_EQ(names(parent), (std::vector<std::string>{"d", "b", "e", "c", "f", "a"}));
}

TEST_F(NodeTreeTest, TagsNamesAndRemoval) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    parent->addChild(a, 0, 7);
    parent->addChild(b, 0, "bee");
    EXPECT_EQ(a->getTag(), 7);
    // Adding by name leaves the tag unset, so a lookup by tag cannot hit b by accident.
    EXPECT_EQ(b->getTag(), Node::INVALID_TAG);
    EXPECT_EQ(parent->getChildByTag(7), a);
    EXPECT_EQ(parent->getChildByName("bee"), b);
    EXPECT_EQ(a->getParent(), parent);
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    b->removeFromParent();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(NodeTreeTest, ContainsItselfAndEverythingUnderIt) {
    Node* root = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    Node* stranger = Node::create();
    root->addChild(child);
    child->addChild(grandchild);
    EXPECT_TRUE(root->contains(root));
    EXPECT_TRUE(root->contains(grandchild));
    EXPECT_TRUE(child->contains(grandchild));
    EXPECT_FALSE(grandchild->contains(child));
    EXPECT_FALSE(root->contains(stranger));
    // Null is a valid argument and counts as not contained.
    EXPECT_FALSE(root->contains(nullptr));
}

TEST_F(NodeTreeTest, ANodeCannotBecomeAChildOfItselfOrOfItsOwnSubtree) {
    Node* root = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    root->addChild(child);
    child->addChild(grandchild);
    // Each of these calls would close a loop. The walk up through getParent would then never end,
    // and the nodes would own each other, so addChild has to refuse and leave both sides as they
    // were.
    for (Node* ancestor : {root, child, grandchild}) {
        grandchild->addChild(ancestor);
    }
    EXPECT_EQ(root->getParent(), nullptr);
    EXPECT_EQ(child->getParent(), root);
    EXPECT_EQ(grandchild->getParent(), child);
    EXPECT_EQ(grandchild->getChildrenCount(), 0u);
}

TEST_F(NodeTreeTest, ParentOwnsItsChildren) {
    // Without this reference, draining the pool would destroy the parent and the child along with
    // it.
    RefPtr<Node> parent(Node::create());
    Node* child = Node::create();
    parent->addChild(child);
    step(); // drains the pool: the parent is now the only owner
    EXPECT_EQ(child->getReferenceCount(), 1u);
    // The second reference keeps the child readable after removal. The count goes 1, 2, then back
    // to 1, which shows that the parent gives up exactly one reference.
    RefPtr<Node> watch(child);
    parent->removeChild(child);
    EXPECT_EQ(child->getReferenceCount(), 1u);
    EXPECT_EQ(child->getParent(), nullptr);
}

TEST_F(NodeTreeTest, MovingANodeToAnotherParentKeepsItAlive) {
    Node* first = Node::create();
    Node* second = Node::create();
    Node* child = Node::create();
    RefPtr<Node> holdFirst(first), holdSecond(second);
    first->addChild(child);
    // Drains the pool, which leaves `first` as the child's sole owner.
    step();
    // The move has to hold the child while it leaves `first`; if its count reached 0 in between,
    // `second` would receive a destroyed node. The final count of 1 also shows that no extra
    // reference is left behind.
    second->addChild(child); // its only owner was `first`
    EXPECT_EQ(child->getParent(), second);
    EXPECT_EQ(first->getChildrenCount(), 0u);
    EXPECT_EQ(child->getReferenceCount(), 1u);
}

TEST_F(NodeTreeTest, EnterAndExitReachTheWholeTreeInOrder) {
    Scene* scene = Scene::create();
    auto* a = JournalNode::create("a", &journal);
    auto* a1 = JournalNode::create("a1", &journal);
    a->addChild(a1);
    scene->addChild(a);
    runScene(scene);
    EXPECT_EQ(journal, (std::vector<std::string>{"enter a1", "enter a"}));
    EXPECT_TRUE(a1->isRunning());

    // Added to a running tree: enters at once.
    auto* b = JournalNode::create("b", &journal);
    scene->addChild(b);
    EXPECT_EQ(journal.back(), "enter b");

    journal.clear();
    a->removeFromParent();
    // The exit runs through the whole subtree before any cleanup starts, so a node's exit code
    // still finds its descendants not yet cleaned up.
    EXPECT_EQ(journal, (std::vector<std::string>{"exit a", "exit a1", "cleanup a", "cleanup a1"}));
}

TEST_F(NodeTreeTest, ExitCallbackRemovingASiblingIsSafe) {
    Scene* scene = Scene::create();
    auto* a = JournalNode::create("a", &journal);
    auto* b = JournalNode::create("b", &journal);
    auto* c = JournalNode::create("c", &journal);
    scene->addChild(a);
    scene->addChild(b);
    scene->addChild(c);
    runScene(scene);
    // a's exit takes b and c out of the tree while the scene walks its children.
    a->onExitHook = [scene, b, c] {
        scene->removeChild(b);
        scene->removeChild(c);
    };
    journal.clear();
    // The hook makes a nested removal inside this one. The outer walk must neither trip over the
    // changed list nor send b and c a second exit, hence the counts of exactly 1.
    scene->removeAllChildren();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "exit b"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "exit c"), 1);
}

TEST_F(NodeTreeTest, EnterCallbackRemovingLaterSiblingsSkipsThem) {
    Scene* scene = Scene::create();
    auto* a = JournalNode::create("a", &journal);
    auto* b = JournalNode::create("b", &journal);
    scene->addChild(a);
    scene->addChild(b);
    // Runs while the scene is still entering its children and b has not had its turn.
    a->onEnterHook = [b] { b->removeFromParent(); };
    runScene(scene);
    // A node that never entered gets no exit either; only the cleanup that comes with removal
    // reaches b.
    EXPECT_EQ(journal, (std::vector<std::string>{"enter a", "cleanup b"}));
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(NodeTreeTest, UpdateThatRemovesOtherNodesDuringTheWalk) {
    Scene* scene = Scene::create();
    std::vector<Node*> nodes;
    for (int i = 0; i < 6; ++i) {
        Node* n = Node::create();
        n->setTag(i);
        scene->addChild(n);
        nodes.push_back(n);
    }
    runScene(scene);
    int calls = 0;
    // The first keyed callback removes every other node, which unschedules theirs.
    for (Node* n : nodes) {
        // The node pointer is captured by value because it changes with each pass of the loop; the
        // counter and the scene are captured by reference and outlive the steps below.
        n->schedule(
            [&, n](float) {
                ++calls;
                if (n->getTag() == 0) {
                    scene->removeAllChildren();
                }
            },
            "tick");
    }
    step(3);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // Node 0 was scheduled first and is called first. Its removal must silence the five callbacks
    // still due in the same pass, as well as all of them in the two later steps.
    EXPECT_EQ(calls, 1);
}

TEST_F(NodeTreeTest, PauseStopsActionsAndSchedulesUntilResume) {
    Scene* scene = Scene::create();
    Node* n = Node::create();
    scene->addChild(n);
    runScene(scene);
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, "tick");
    // The move has to be unfinished after the first ten steps, or resume would have nothing left
    // to show.
    n->runAction(engine::MoveBy::create(1.0f, {60, 0}));
    step(10);
    const int ticksBefore = ticks;
    const float xBefore = n->getPositionX();
    EXPECT_GT(ticksBefore, 0);
    EXPECT_GT(xBefore, 0);
    n->pause();
    step(10);
    EXPECT_EQ(ticks, ticksBefore);
    EXPECT_EQ(n->getPositionX(), xBefore);
    n->resume();
    step(10);
    EXPECT_GT(ticks, ticksBefore);
    EXPECT_GT(n->getPositionX(), xBefore);
}

TEST_F(NodeTreeTest, NodeOutsideTheRunningSceneWaitsToRunItsActions) {
    Scene* scene = Scene::create();
    runScene(scene);
    Node* n = Node::create();
    // The action is accepted at once but gets no time until the node enters a running scene. The
    // 20 steps before that must not use up its 0.1 seconds, so the full distance of 10 is still
    // covered afterwards.
    n->runAction(engine::MoveBy::create(0.1f, {10, 0}));
    step(20);
    EXPECT_EQ(n->getPositionX(), 0);
    scene->addChild(n);
    step(20);
    EXPECT_FLOAT_EQ(n->getPositionX(), 10);
}

TEST_F(NodeTreeTest, CleanupStopsEverything) {
    Scene* scene = Scene::create();
    Node* n = Node::create();
    // Removal drops the scene's reference, and the checks below still need the node.
    RefPtr<Node> keep(n);
    scene->addChild(n);
    runScene(scene);
    n->runAction(engine::MoveBy::create(1.0f, {60, 0}));
    n->scheduleUpdate();
    n->schedule([](float) {}, "tick");
    // Cleanup has to clear three separate registrations: the action, the per-frame update and the
    // keyed callback.
    n->removeFromParentAndCleanup(true);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(n->isScheduled("tick"));
    EXPECT_FALSE(director()->getScheduler()->isUpdateScheduled(n));
}

TEST_F(NodeTreeTest, RemovalWithoutCleanupKeepsActionsForLater) {
    Scene* scene = Scene::create();
    Node* n = Node::create();
    RefPtr<Node> keep(n);
    scene->addChild(n);
    runScene(scene);
    n->runAction(engine::MoveBy::create(1.0f, {60, 0}));
    // Without cleanup the action stays registered but stands still. Adding the node back resumes
    // it from where it stopped, which is how a node can change parents in the middle of an
    // animation.
    n->removeFromParentAndCleanup(false);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    step(5);
    const float x = n->getPositionX();
    step(5);
    EXPECT_EQ(n->getPositionX(), x); // paused while out of the tree
    scene->addChild(n);
    step(5);
    EXPECT_GT(n->getPositionX(), x);
}

} // namespace

namespace {

using engine::Node;
using engine::Scene;

class SelfRemovalTest : public tolvane::test::HeadlessTest {};

// Removes itself from the tree inside its own update, then still reads its own members.
class Leaver : public Node {
public:
    static Leaver* create() {
        auto* n = new Leaver();
        n->autorelease();
        return n;
    }
    void update(float) override {
        // This can drop the last owning reference, so whoever calls update must hold the node
        // until it returns. The lines after it touch members on purpose, to make a node destroyed
        // too early show up.
        removeFromParent();
        ++updatesAfterLeaving;
        name = getName() + "!";
    }
    int updatesAfterLeaving = 0;
    std::string name;
};

TEST_F(SelfRemovalTest, NodeRemovingItselfInItsUpdateLivesToTheEndOfTheCall) {
    Scene* scene = Scene::create();
    runScene(scene);
    auto* leaver = Leaver::create();
    scene->addChild(leaver);
    leaver->scheduleUpdate();
    // Done by hand before stepping, so that the pool no longer holds the node when its first
    // update runs.
    engine::AutoreleasePool::current()->clear(); // the scene is its only owner now
    step(3);                                     // ASan catches a use after free
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(SelfRemovalTest, ChildAddedByAnEnteringChildEntersToo) {
    Scene* scene = Scene::create();
    class Adder : public Node {
    public:
        void onEnter() override {
            Node::onEnter();
            // Adds a sibling while the scene is still entering its children, so the list grows
            // during the walk. The check on `added` keeps a second entry from adding another node.
            if (getParent() && !added) {
                added = Node::create();
                getParent()->addChild(added);
            }
        }
        Node* added = nullptr;
    };
    auto* adder = new Adder();
    adder->autorelease();
    scene->addChild(adder);
    runScene(scene);
    ASSERT_NE(adder->added, nullptr);
    // It must be running whether addChild or the scene's own walk made it enter.
    EXPECT_TRUE(adder->added->isRunning());
}

} // namespace
