/*
 * Feeds simulated touches, keys and custom events through the Director's dispatcher and checks
 * which listeners hear them and in what order. Listeners are registered either against a node,
 * where drawing order and the node's running state decide, or with a fixed number. Most touch
 * tests let their listeners write to a shared journal and compare it with the exact expected
 * sequence. Later groups cover changes made to listeners while an event is being delivered, scene
 * transitions, and a node that removes itself from its own callback.
 */
#include "engine/input/EventDispatcher.h"

#include "engine/input/EventCustom.h"
#include "engine/input/EventListenerCustom.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/TransitionSlideInR.h"
#include "tests/support/HeadlessTest.h"

#include <string>
#include <vector>

namespace {

using namespace engine;
using KeyCode = EventKeyboard::KeyCode;

class EventDispatcherTest : public tolvane::test::HeadlessTest {
protected:
    void SetUp() override {
        // The base fixture is set up first, since the scene can only be run once that is in place.
        HeadlessTest::SetUp();
        scene = Scene::create();
        runScene(scene);
    }
    EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }

    // A touch listener that writes "<name> <phase>" and claims when `claims` is set.
    EventListenerTouchOneByOne* touchListener(const std::string& name, bool claims, bool swallows) {
        // The callbacks capture the fixture and a copy of the name, and append to the journal as
        // they run, so its order is the order of delivery. The value returned from the began
        // callback is the claim: true asks for the later phases of that touch.
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallows);
        l->onTouchBegan = [this, name, claims](Touch*, Event*) {
            journal.push_back(name + " began");
            return claims;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { journal.push_back(name + " moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { journal.push_back(name + " ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) {
            journal.push_back(name + " cancelled");
        };
        return l;
    }
    Node* addNode(Node* parent, int z) {
        Node* n = Node::create();
        // The parent holds the node from here on, and the returned pointer is only good while
        // something keeps the node alive.
        parent->addChild(n, z);
        return n;
    }

    Scene* scene = nullptr;
    std::vector<std::string> journal;
};

TEST_F(EventDispatcherTest, FrontMostNodeHearsTheTouchFirst) {
    Node* back = addNode(scene, 0);
    Node* front = addNode(scene, 10);
    Node* middle = addNode(scene, 5);
    Node* frontChild = addNode(front, 0);
    Node* behindFront = addNode(front, -1); // drawn before `front` itself
    // Drawing order here is back, middle, behind, front, child, and node listeners hear the touch
    // in exactly the reverse. Negative fixed priorities come before all of them and positive ones
    // after. Fixed +2 is registered before +1, so the expected result shows that the number
    // decides and not the order of registration.
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("back", false, false), back);
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("front", false, false),
                                                         front);
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("middle", false, false),
                                                         middle);
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("child", false, false),
                                                         frontChild);
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("behind", false, false),
                                                         behindFront);
    dispatcher()->addEventListenerWithFixedPriority(touchListener("fixed-1", false, false), -1);
    dispatcher()->addEventListenerWithFixedPriority(touchListener("fixed+2", false, false), 2);
    dispatcher()->addEventListenerWithFixedPriority(touchListener("fixed+1", false, false), 1);
    touchBegan(10, 10);
    EXPECT_EQ(journal, (std::vector<std::string>{"fixed-1 began", "child began", "front began",
                                                 "behind began", "middle began", "back began",
                                                 "fixed+1 began", "fixed+2 began"}));
}

TEST_F(EventDispatcherTest, SwallowingClaimStopsTheTouchForEveryoneBehind) {
    Node* back = addNode(scene, 0);
    Node* front = addNode(scene, 1);
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("back", true, false), back);
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("front", true, true), front);
    // The back listener would also claim the touch, so its absence from the journal comes from the
    // swallowing alone.
    tap(5, 5);
    EXPECT_EQ(journal, (std::vector<std::string>{"front began", "front ended"}));
}

TEST_F(EventDispatcherTest, ClaimWithoutSwallowSharesTheTouch) {
    Node* back = addNode(scene, 0);
    Node* front = addNode(scene, 1);
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("back", true, false), back);
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("front", true, false),
                                                         front);
    // Both listeners claimed and neither swallows, so both get every phase, front before back each
    // time.
    touchBegan(5, 5);
    touchMoved(6, 6);
    touchEnded(7, 7);
    EXPECT_EQ(journal, (std::vector<std::string>{"front began", "back began", "front moved",
                                                 "back moved", "front ended", "back ended"}));
}

TEST_F(EventDispatcherTest, OnlyClaimingListenersHearMovesAndEnds) {
    Node* a = addNode(scene, 0);
    Node* b = addNode(scene, 1);
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("a", true, true), a);
    // This listener swallows but does not claim. Swallowing takes effect only together with a
    // claim, so the touch goes on to the one behind, and b hears no move or end.
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("b", false, true), b);
    touchBegan(1, 1);
    touchMoved(2, 2);
    touchEnded(3, 3);
    EXPECT_EQ(journal, (std::vector<std::string>{"b began", "a began", "a moved", "a ended"}));
}

TEST_F(EventDispatcherTest, TouchKeepsItsHistoryInDesignCoordinates) {
    Node* n = addNode(scene, 0);
    std::vector<Vec2> seen;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    // Each move records four values, so two moves give eight, and entries 4 to 7 belong to the
    // second one. By then the start is still (100, 200), the previous point is (110, 190), the
    // current one (130, 150), and the delta is their difference, (20, -40).
    l->onTouchMoved = [&](Touch* t, Event*) {
        seen.push_back(t->getStartLocation());
        seen.push_back(t->getPreviousLocation());
        seen.push_back(t->getLocation());
        seen.push_back(t->getDelta());
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    touchBegan(100, 200);
    touchMoved(110, 190);
    touchMoved(130, 150);
    ASSERT_EQ(seen.size(), 8u);
    EXPECT_EQ(seen[4], Vec2(100, 200));
    EXPECT_EQ(seen[5], Vec2(110, 190));
    EXPECT_EQ(seen[6], Vec2(130, 150));
    EXPECT_EQ(seen[7], Vec2(20, -40));
}

TEST_F(EventDispatcherTest, ListenerPausesResumesAndLeavesWithItsNode) {
    Node* n = addNode(scene, 0);
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("n", true, true), n);
    // Pausing the node silences its listener without removing it, so resuming is enough to hear
    // taps again.
    n->pause();
    tap(1, 1);
    EXPECT_TRUE(journal.empty());
    n->resume();
    tap(1, 1);
    // One heard tap writes two entries, began and ended.
    EXPECT_EQ(journal.size(), 2u);

    // Out of the running scene: silent, and back when re-added.
    journal.clear();
    // Without this reference the node could be destroyed on leaving the scene, since the scene
    // owns it.
    RefPtr<Node> keep(n);
    // Passing false skips the cleanup, so the listener stays registered but hears nothing while
    // its node is outside the running scene.
    n->removeFromParentAndCleanup(false);
    tap(1, 1);
    EXPECT_TRUE(journal.empty());
    scene->addChild(n);
    tap(1, 1);
    EXPECT_EQ(journal.size(), 2u);

    // Removed with cleanup: the listener is gone for good.
    n->removeFromParent();
    // The node is still alive through keep, so the count of zero comes from the cleanup and not
    // from the node's destruction.
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
}

TEST_F(EventDispatcherTest, ListenerOfANodeNotYetRunningWaitsForIt) {
    Node* n = Node::create();
    // Registered before the node has a parent. The listener is accepted, but stays silent until
    // the node enters the running scene.
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("n", true, true), n);
    tap(1, 1);
    EXPECT_TRUE(journal.empty());
    scene->addChild(n);
    tap(1, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"n began", "n ended"}));
}

TEST_F(EventDispatcherTest, RemovingListenersDuringDispatchIsSafe) {
    // The z orders put a in front, then b, then c, so a is called while the other two are still
    // waiting for the same touch.
    Node* a = addNode(scene, 2);
    Node* b = addNode(scene, 1);
    Node* c = addNode(scene, 0);
    auto* lb = touchListener("b", false, false);
    auto* la = EventListenerTouchOneByOne::create();
    // Takes out one listener directly and the other by removing its node, both in the middle of
    // the dispatch. It returns false, so the silence of b and c cannot be put down to a swallowed
    // touch.
    la->onTouchBegan = [&](Touch*, Event*) {
        journal.push_back("a began");
        dispatcher()->removeEventListener(lb); // b has not been called yet
        c->removeFromParent();                 // c's listener leaves with it
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(la, a);
    dispatcher()->addEventListenerWithSceneGraphPriority(lb, b);
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("c", false, false), c);
    touchBegan(1, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a began"}));
}

TEST_F(EventDispatcherTest, ListenerRemovingItselfWhileItRuns) {
    Node* a = addNode(scene, 0);
    EventListenerTouchOneByOne* la = EventListenerTouchOneByOne::create();
    // The listener's own callback is running when it is removed. The journal entry is written
    // after the removal, so the callback and its captures have to stay intact until it returns.
    la->onTouchBegan = [&, la](Touch*, Event*) {
        dispatcher()->removeEventListener(la);
        journal.push_back("a began");
        return true;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(la, a);
    tap(1, 1);
    // The second tap finds no listener, which leaves the single entry from the first.
    tap(1, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a began"}));
}

TEST_F(EventDispatcherTest, ListenerAddedDuringDispatchHearsTheNextEvent) {
    Node* a = addNode(scene, 0);
    auto* la = EventListenerTouchOneByOne::create();
    la->onTouchBegan = [&](Touch*, Event*) {
        journal.push_back("a began");
        // A listener added during delivery is left out of the event in progress and joins from the
        // next one on.
        dispatcher()->addEventListenerWithFixedPriority(touchListener("late", false, false), 1);
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(la, a);
    touchBegan(1, 1, 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"a began"}));
    // Uses another touch id, because the first touch has not ended. This began also adds a second
    // late listener, so only the last entry is compared.
    touchBegan(1, 1, 1);
    EXPECT_EQ(journal.back(), "late began");
}

TEST_F(EventDispatcherTest, KeysCarryEngineCodesBackIsSix) {
    Node* n = addNode(scene, 0);
    std::vector<std::pair<std::string, int>> keys;
    auto* l = EventListenerKeyboard::create();
    l->onKeyPressed = [&](KeyCode k, Event*) { keys.emplace_back("down", static_cast<int>(k)); };
    l->onKeyReleased = [&](KeyCode k, Event*) { keys.emplace_back("up", static_cast<int>(k)); };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    // key() sends a press and a release. Two such calls and one keyPressed() make the five entries
    // checked below.
    key(KeyCode::KEY_BACK);
    key(6);
    keyPressed(KeyCode::KEY_LEFT_ARROW);
    EXPECT_EQ(static_cast<int>(KeyCode::KEY_BACK), 6);
    // Both names share the value 6, so a listener cannot tell Back from Escape.
    EXPECT_EQ(static_cast<int>(KeyCode::KEY_ESCAPE), 6);
    ASSERT_EQ(keys.size(), 5u);
    EXPECT_EQ(keys[0], (std::pair<std::string, int>{"down", 6}));
    EXPECT_EQ(keys[1], (std::pair<std::string, int>{"up", 6}));
    EXPECT_EQ(keys[3], (std::pair<std::string, int>{"up", 6}));
    EXPECT_EQ(keys[4].second, static_cast<int>(KeyCode::KEY_LEFT_ARROW));
}

TEST_F(EventDispatcherTest, KeyListenerPausesWithItsNode) {
    Node* n = addNode(scene, 0);
    int released = 0;
    auto* l = EventListenerKeyboard::create();
    l->onKeyReleased = [&](KeyCode, Event*) { ++released; };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    // The release callback follows the node's paused state just as touch callbacks do.
    n->pause();
    key(KeyCode::KEY_BACK);
    EXPECT_EQ(released, 0);
    n->resume();
    key(KeyCode::KEY_BACK);
    EXPECT_EQ(released, 1);
}

TEST_F(EventDispatcherTest, CustomEventsByNameWithData) {
    Node* n = addNode(scene, 0);
    int unpause = 0;
    void* got = nullptr;
    // Bound to a node, unlike the icon listener below, which has no node and is removed through
    // the pointer returned when it was added.
    dispatcher()->addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create("notif_unpause_game",
                                    [&](EventCustom* e) {
                                        ++unpause;
                                        got = e->getUserData();
                                    }),
        n);
    int icon = 0;
    auto* fixed = dispatcher()->addCustomEventListener("notif_update_zub_icon",
                                                       [&](EventCustom*) { ++icon; });
    int payload = 42;
    // The address of a local is enough, because the counts can be checked right after posting:
    // delivery is finished by the time the call returns.
    postCustomEvent("notif_unpause_game", &payload);
    postCustomEvent("notif_update_zub_icon");
    // An event that no listener waits for is simply dropped.
    postCustomEvent("notif_nobody_listens");
    EXPECT_EQ(unpause, 1);
    // The listener receives the very same pointer; the payload is not copied.
    EXPECT_EQ(got, &payload);
    EXPECT_EQ(icon, 1);
    dispatcher()->removeEventListener(fixed);
    postCustomEvent("notif_update_zub_icon");
    EXPECT_EQ(icon, 1);
    // Custom events bound to a node stop with it too, so pausing n leaves the count at 1.
    n->pause();
    postCustomEvent("notif_unpause_game");
    EXPECT_EQ(unpause, 1);
}

TEST_F(EventDispatcherTest, StopPropagationEndsDelivery) {
    int second = 0;
    // Priority 1 runs before priority 2, so this listener can stop the event before the second one
    // sees it.
    auto* first = EventListenerCustom::create("e", [](EventCustom* e) { e->stopPropagation(); });
    dispatcher()->addEventListenerWithFixedPriority(first, 1);
    dispatcher()->addEventListenerWithFixedPriority(
        EventListenerCustom::create("e", [&](EventCustom*) { ++second; }), 2);
    postCustomEvent("e");
    EXPECT_EQ(second, 0);
}

TEST_F(EventDispatcherTest, DisabledDispatcherDeliversNothing) {
    Node* n = addNode(scene, 0);
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("n", true, true), n);
    dispatcher()->setEnabled(false);
    tap(1, 1);
    EXPECT_TRUE(journal.empty());
    dispatcher()->setEnabled(true);
    tap(1, 1);
    // Two entries and not four: the tap made while the dispatcher was disabled is lost, not kept
    // for later.
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(EventDispatcherTest, InputIsOffWhileATransitionRuns) {
    Scene* next = Scene::create();
    Node* n = addNode(next, 0);
    // The listener sits in the incoming scene, which accepts touches only after the transition is
    // over.
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("n", true, true), n);
    director()->replaceScene(TransitionSlideInR::create(0.5f, next));
    // Ten steps leave the half second transition still under way, so the tap falls in the middle
    // of it.
    step(10);
    tap(1, 1);
    EXPECT_TRUE(journal.empty());
    ASSERT_TRUE(stepUntilNoTransition());
    EXPECT_EQ(runningScene(), next);
    tap(1, 1);
    // Only the second tap shows up; the one made during the transition is not delivered late.
    EXPECT_EQ(journal, (std::vector<std::string>{"n began", "n ended"}));
}

TEST_F(EventDispatcherTest, CancelReachesOnlyTheClaimingListenerAndEndsTheTouch) {
    Node* a = addNode(scene, 0);
    Node* b = addNode(scene, 1);
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("a", true, false), a);
    dispatcher()->addEventListenerWithSceneGraphPriority(touchListener("b", false, false), b);
    touchBegan(1, 1);
    // Listener b heard the began but did not claim it, so only a is told of the cancel. Cancelling
    // also clears the active touches, which is why the end sent afterwards reaches no listener.
    dispatcher()->cancelAllTouches();
    EXPECT_EQ(dispatcher()->getActiveTouchCount(), 0u);
    touchEnded(1, 1); // the touch is over: nobody hears its end
    EXPECT_EQ(journal, (std::vector<std::string>{"b began", "a began", "a cancelled"}));
}

TEST_F(EventDispatcherTest, RemovalByTargetTypeAndName) {
    Node* parent = addNode(scene, 0);
    Node* child = addNode(parent, 0);
    auto* onParent = touchListener("parent", false, false);
    auto* onChild = touchListener("child", false, false);
    dispatcher()->addEventListenerWithSceneGraphPriority(onParent, parent);
    dispatcher()->addEventListenerWithSceneGraphPriority(onChild, child);
    auto* keep = dispatcher()->addCustomEventListener("keep", [](EventCustom*) {});
    auto* drop = dispatcher()->addCustomEventListener("drop", [](EventCustom*) {});

    // Without the second argument only the listeners of this very node go, and those of its
    // children stay.
    dispatcher()->removeEventListenersForTarget(parent);
    EXPECT_FALSE(dispatcher()->hasListener(onParent));
    EXPECT_TRUE(dispatcher()->hasListener(onChild));
    dispatcher()->addEventListenerWithSceneGraphPriority(onParent, parent);
    // Passing true also takes the listeners of the nodes below, so the child's goes as well.
    dispatcher()->removeEventListenersForTarget(parent, true);
    EXPECT_FALSE(dispatcher()->hasListener(onParent));
    EXPECT_FALSE(dispatcher()->hasListener(onChild));

    // Custom listeners are removed by event name, so the one waiting for another name stays.
    dispatcher()->removeCustomEventListeners("drop");
    EXPECT_TRUE(dispatcher()->hasListener(keep));
    EXPECT_FALSE(dispatcher()->hasListener(drop));
    dispatcher()->addEventListenerWithSceneGraphPriority(onChild, child);
    // Removal by type takes the remaining custom listener and leaves the touch listener on the
    // child alone.
    dispatcher()->removeEventListenersForType(EventListener::Type::CUSTOM);
    EXPECT_FALSE(dispatcher()->hasListener(keep));
    EXPECT_TRUE(dispatcher()->hasListener(onChild));
    dispatcher()->removeAllEventListeners();
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
}

TEST_F(EventDispatcherTest, ListenerWithoutCallbacksIsRefused) {
    auto* l = EventListenerTouchOneByOne::create();
    // Adding a listener with no callbacks set does nothing and raises no error, so hasListener()
    // is the way to find out.
    dispatcher()->addEventListenerWithFixedPriority(l, 1);
    EXPECT_FALSE(dispatcher()->hasListener(l));
}

} // namespace

namespace {

using namespace engine;

class TransitionEventsTest : public tolvane::test::HeadlessTest {};

// Unlike touches, custom events are delivered during a transition, even to a node in the incoming
// scene. Game notifications posted at that moment are therefore not lost.
TEST_F(TransitionEventsTest, NotificationsStillArriveWhileATransitionRuns) {
    runScene(Scene::create());
    Scene* next = Scene::create();
    Node* n = Node::create();
    next->addChild(n);
    int heard = 0;
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create("notif_update_zub_icon", [&](EventCustom*) { ++heard; }), n);
    director()->replaceScene(TransitionSlideInR::create(0.5f, next));
    step(5);
    postCustomEvent("notif_update_zub_icon");
    EXPECT_EQ(heard, 1);
}

} // namespace

namespace {

using namespace engine;

class SelfRemovingListenerTest : public tolvane::test::HeadlessTest {};

TEST_F(SelfRemovingListenerTest, NodeRemovingItselfFromItsTouchCallback) {
    Scene* scene = Scene::create();
    runScene(scene);
    Node* button = Node::create();
    button->setTag(3);
    scene->addChild(button);
    int afterRemoval = 0;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&, button](Touch*, Event*) {
        // Reading the tag after this call works only if the node is kept alive until its callback
        // returns. Since the scene held the only reference, that has to come from the dispatch
        // itself.
        button->removeFromParent(); // the scene held the only reference
        afterRemoval += button->getTag();
        return true;
    };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, button);
    step(); // the scene is the button's only owner now
    tap(1, 1);
    // The sum starts at 0 and the tag is 3, so the value shows that the callback ran once and
    // could still read the node after removing it.
    EXPECT_EQ(afterRemoval, 3);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

} // namespace
