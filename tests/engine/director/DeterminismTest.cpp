/*
 * Runs the same busy scene twice from one clock start and one random seed, then compares the two
 * text traces. The director, the clock and the random generator are shared by the process, so each
 * run resets them before it builds anything. Timers, taps and node setup draw from the same random
 * sequence, so a change in the order of work shifts the later draws and tends to show in the
 * trace.
 */
#include "engine/action/Actions.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/TransitionSlideInR.h"
#include "tests/support/HeadlessTest.h"

#include <cstdio>
#include <string>

namespace {

using namespace engine;

class DeterminismTest : public tolvane::test::HeadlessTest {
protected:
    // A busy little run: random nodes with actions and timers that add and remove nodes,
    // touches, and a transition. Returns a trace of the tree, frame by frame.
    std::string runOnce() {
        director()->reset();
        director()->setFrameSize(1280, 720);
        // Clock and seed must be set before the first node is made, because the positions, layers
        // and actions below already use up random numbers.
        Clock::setVirtual(kClockStart);
        Random::seed(kSeed);
        std::string trace;
        Scene* scene = Scene::create();
        RefPtr<Scene> keep(scene); // traced after the transition took it off the stack
        for (int i = 0; i < 40; ++i) {
            Node* n = Node::create();
            n->setPosition(Random::uniform(960), Random::uniform(640));
            n->setTag(i);
            scene->addChild(n, static_cast<int>(Random::uniform(3)));
            auto* move = MoveBy::create(0.1f + Random::uniform(10) / 10.0f,
                                        Vec2(Random::uniform(50), -20.0f));
            // The move is followed by its reverse, so each node swings around its starting place
            // for the whole run.
            n->runAction(RepeatForever::create(Sequence::create({move, move->reverse()})));
            n->schedule(
                [n, scene](float) {
                    // Every tick draws a number, whether or not a child is made. The order in
                    // which the timers fire therefore decides which node gets which number.
                    if (Random::uniform(100) < 3) {
                        Node* child = Node::create();
                        child->setPosition(n->getPosition());
                        // The child fades for 0.2 seconds and then removes itself, so the tree
                        // shrinks as well as grows while timers and actions are running.
                        child->runAction(
                            Sequence::create({FadeOut::create(0.2f), RemoveSelf::create()}));
                        scene->addChild(child);
                    }
                },
                0.05f, "spawn");
            auto* touch = EventListenerTouchOneByOne::create();
            touch->onTouchBegan = [n](Touch* t, Event*) {
                if (n->getBoundingBox().containsPoint(t->getLocation())) {
                    n->runAction(ScaleTo::create(0.2f, 2.0f));
                    return true;
                }
                return false;
            };
            director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, n);
        }
        runScene(scene);
        for (int frame = 0; frame < 240; ++frame) {
            if (frame % 17 == 0) {
                // Taps fall on frames 0, 17, 34 and so on up to 238, which makes 15. Their
                // positions come from the same random sequence as the rest.
                tap(Random::uniform(960), Random::uniform(640));
            }
            // Leaves the last 40 frames for the 0.3 second slide and for what follows it.
            if (frame == 200) {
                director()->replaceScene(TransitionSlideInR::create(0.3f, Scene::create()));
            }
            step();
            char line[96];
            Scene* running = runningScene();
            // Tag 0 is the first node made in the loop. The original scene is followed even after
            // the change, and -1 stands in the trace if the node is gone.
            Node* first = scene->getChildByTag(0);
            std::snprintf(line, sizeof line, "%d %zu %.4f %.4f|", frame,
                          running ? running->getChildrenCount() : 0,
                          first ? first->getPositionX() : -1.0f,
                          first ? first->getScaleX() : -1.0f);
            trace += line;
        }
        return trace;
    }
};

TEST_F(DeterminismTest, SameSeedSameRun) {
    const std::string first = runOnce();
    const std::string second = runOnce();
    EXPECT_EQ(first, second);
    // Two empty or nearly empty traces would also be equal, so the length shows that the run
    // really recorded something.
    EXPECT_GT(first.size(), 1000u);
}

} // namespace
