/*
 * Grows nodes that carry actions, a timer and a touch listener, each of which calls mischief to
 * change the tree or the managers at random while they are being walked. The test steps 600
 * frames, tapping now and then and adding nodes when few are left, and then compares the tree with
 * the action manager. The scene is the fixed point: mischief may stop or pause it but does not
 * remove it.
 */
#include "engine/action/ActionManager.h"
#include "engine/action/Actions.h"
#include "engine/core/Random.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"
#include "tests/support/HeadlessTest.h"

#include <vector>

namespace {

using namespace engine;

// Callbacks that tear the tree apart while actions, timers and listeners run: removing nodes
// (with and without cleanup), stopping actions by tag or all of them, starting new ones and
// unscheduling. Nothing may crash or touch freed memory (ASan watches), and the managers end
// up consistent with the tree.
class ActionChaosTest : public tolvane::test::HeadlessTest {
protected:
    // Collects the nodes first and picks afterwards, so nothing changes during the walk. The pick
    // can be the scene itself, which mischief therefore checks before removing.
    Node* randomNode() {
        std::vector<Node*> all;
        scene->enumerate([&all](Node* n) {
            all.push_back(n);
            return false;
        });
        return all[Random::uniform(static_cast<uint32_t>(all.size()))];
    }

    void mischief(Node* self) {
        Node* other = randomNode();
        switch (Random::uniform(9)) {
        case 0:
            if (other != scene) {
                other->removeFromParent();
            }
            break;
        case 1:
            // Without cleanup the node leaves the tree but its actions stay registered with the
            // manager.
            if (other != scene) {
                other->removeFromParentAndCleanup(false);
            }
            break;
        case 2:
            other->stopAllActions();
            break;
        case 3:
            // Tag 7 marks the endless action from grow, so the node's timed removal goes on.
            other->stopAllActionsByTag(7);
            break;
        case 4:
            self->removeFromParent();
            break;
        case 5:
            grow(other);
            break;
        case 6:
            other->unscheduleAllCallbacks();
            break;
        case 7:
            other->pause();
            break;
        default:
            other->resume();
            break;
        }
    }

    // The callbacks hold n as a plain pointer, so none of them may run once the node is freed.
    void grow(Node* parent) {
        Node* n = Node::create();
        // Gives a z-order from -2 to 2, so new nodes land before and behind their siblings.
        parent->addChild(n, static_cast<int>(Random::uniform(5)) - 2);
        auto* tagged = RepeatForever::create(Sequence::create(
            {MoveBy::create(0.05f, {1, 1}), CallFunc::create([this, n] { mischief(n); })}));
        tagged->setTag(7);
        n->runAction(tagged);
        n->runAction(
            Sequence::create({DelayTime::create(Random::uniform(30) / 60.0f),
                              CallFunc::create([this, n] { mischief(n); }), RemoveSelf::create()}));
        n->schedule([this, n](float) { mischief(n); }, Random::uniform(20) / 60.0f, "chaos");
        auto* touch = EventListenerTouchOneByOne::create();
        // Claims the touch about half the time, so onTouchEnded runs for some touches and not for
        // others.
        touch->onTouchBegan = [this, n](Touch*, Event*) {
            mischief(n);
            return Random::uniform(2) == 0;
        };
        touch->onTouchEnded = [this, n](Touch*, Event*) { mischief(n); };
        n->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, n);
    }

    Scene* scene = nullptr;
};

TEST_F(ActionChaosTest, TreeSurvivesCallbacksThatTearItApart) {
    scene = Scene::create();
    runScene(scene);
    for (int i = 0; i < 30; ++i) {
        grow(scene);
    }
    for (int frame = 0; frame < 600; ++frame) {
        // Nodes remove themselves after at most 29/60 of a second of running time, so the tree
        // would soon empty without this.
        if (scene->getChildrenCount() < 5) {
            grow(scene);
        }
        if (frame % 7 == 0) {
            tap(Random::uniform(960), Random::uniform(640));
        }
        step();
    }
    // Every node still in the tree is running, and every action belongs to a live node.
    size_t actionsInTree = 0;
    scene->enumerate([&](Node* n) {
        EXPECT_TRUE(n->isRunning());
        actionsInTree += n->getNumberOfRunningActions();
        return false;
    });
    // Not an equality, because nodes removed without cleanup can still have actions in the
    // manager.
    EXPECT_LE(actionsInTree, director()->getActionManager()->getNumberOfRunningActions());
    scene->removeAllChildren();
    step();
}

} // namespace
