/*
 * Keeps the list of registered listeners and the touches in progress, and delivers each event
 * synchronously to the listeners that match its ID. Raw touches and keys are wrapped in events and
 * passed to dispatchEvent, which sends touches down their own path because they are delivered one
 * by one and remember who claimed them. Both paths walk an ordered snapshot from listenersInOrder,
 * so callbacks may change the live list, and the flags on each listener are read again just before
 * it is called. Claims hold bare Touch pointers, so each must be dropped before its touch is
 * destroyed.
 */
#include "engine/input/EventDispatcher.h"

#include "engine/core/Log.h"
#include "engine/input/EventCustom.h"
#include "engine/input/EventListenerCustom.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "engine/system/Director.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

namespace {
// Drawing order of every node of the running scene: later means more in front.
void numberInDrawOrder(Node* node, std::unordered_map<const Node*, int>& order, int& next) {
    // The first loop stops at the first child that is not negative, so the children must already
    // be sorted by local Z order. A node with children A at -1 and B at 2 gives A = 0, the node =
    // 1, B = 2.
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        numberInDrawOrder(children[i], order, next);
    }
    order[node] = next++;
    for (; i < children.size(); ++i) {
        numberInDrawOrder(children[i], order, next);
    }
}

// A fixed-priority listener has no node and so never matches, whatever node is asked for.
bool isBoundTo(const EventListener& listener, const Node* node, bool recursive) {
    const Node* bound = listener.getSceneGraphNode();
    return bound && (bound == node || (recursive && node->contains(bound)));
}
} // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    // Listeners can outlive the dispatcher when others hold references. With the flag left set, a
    // later add would refuse them as already registered.
    for (auto& listener : _listeners) {
        listener->_registered = false;
    }
}

void EventDispatcher::addListener(EventListener* listener) {
    listener->_registered = true;
    // New listeners go to the end of the list; the stable sorts in listenersInOrder rely on this
    // to keep equal ones in the order they were added.
    _listeners.emplace_back(listener);
}

// Ignores null arguments, and refuses a listener that is already registered or lacks its
// callbacks, leaving it unchanged.
void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node || listener->isRegistered()) {
        if (listener && listener->isRegistered()) {
            log("EventDispatcher: listener added twice");
        }
        return;
    }
    if (!listener->checkAvailable()) {
        log("EventDispatcher: listener without callbacks");
        return;
    }
    // The node is kept as a bare pointer without a reference, so its listeners have to be removed
    // before it is destroyed.
    listener->_node = node;
    listener->_fixedPriority = 0;
    // Silent until its node is running.
    listener->_paused = !node->isRunning();
    addListener(listener);
}

// Priority 0 is accepted and sorts with the positive ones, after the scene-graph listeners.
void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener,
                                                        int fixedPriority) {
    if (!listener || listener->isRegistered()) {
        if (listener) {
            log("EventDispatcher: listener added twice");
        }
        return;
    }
    if (!listener->checkAvailable()) {
        log("EventDispatcher: listener without callbacks");
        return;
    }
    // A null node is what marks the listener as fixed-priority when the order is built.
    listener->_node = nullptr;
    listener->_fixedPriority = fixedPriority;
    listener->_paused = false;
    addListener(listener);
}

EventListenerCustom*
EventDispatcher::addCustomEventListener(const std::string& eventName,
                                        std::function<void(EventCustom*)> callback) {
    auto* listener = EventListenerCustom::create(eventName, std::move(callback));
    // Priority 1 places the callback after the scene-graph listeners. An empty callback is refused
    // here, and the listener is then returned with isRegistered() false.
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) {
        return;
    }
    auto it = std::find_if(_listeners.begin(), _listeners.end(),
                           [&](const auto& l) { return l.get() == listener; });
    if (it == _listeners.end()) {
        return;
    }
    // The extra reference keeps the listener alive until the list has been updated. If this was
    // the last one, its destructor runs on return, when code it triggers can use the list again.
    RefPtr<EventListener> keep = *it;
    // Deliveries under way hold snapshots that still contain this listener; clearing the flag is
    // what makes them skip it.
    keep->_registered = false;
    keep->_node = nullptr;
    if (auto* touch = dynamic_cast<EventListenerTouchOneByOne*>(keep.get())) {
        // Claims left behind would still be there if the listener were registered again later.
        touch->releaseAll();
    }
    _listeners.erase(it);
}

void EventDispatcher::removeListenersIf(const std::function<bool(const EventListener&)>& doomed) {
    // Chosen first, removed after: removing releases listeners, which may run their owners'
    // destructors.
    std::vector<RefPtr<EventListener>> chosen;
    for (const auto& listener : _listeners) {
        if (doomed(*listener)) {
            chosen.push_back(listener);
        }
    }
    for (auto& listener : chosen) {
        // A destructor triggered by an earlier removal may have removed this one already;
        // removeEventListener then finds nothing and returns.
        removeEventListener(listener.get());
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) {
        return;
    }
    removeListenersIf([&](const EventListener& l) { return isBoundTo(l, node, recursive); });
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    // A custom listener's ID is its event name. The type is compared as well, so a listener of
    // another type is left alone even if its ID equals the name.
    removeListenersIf([&](const EventListener& l) {
        return l.getType() == EventListener::Type::CUSTOM && l.getListenerID() == eventName;
    });
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
    removeListenersIf([&](const EventListener& l) { return l.getType() == type; });
}

void EventDispatcher::removeAllEventListeners() {
    removeListenersIf([](const EventListener&) { return true; });
}

// Sets the flag on the listeners registered at this moment; one added afterwards takes its paused
// state from whether its node is running.
void EventDispatcher::setPausedForTarget(Node* node, bool recursive, bool paused) {
    for (const auto& listener : _listeners) {
        if (isBoundTo(*listener, node, recursive)) {
            listener->_paused = paused;
        }
    }
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    setPausedForTarget(node, recursive, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    setPausedForTarget(node, recursive, false);
}

size_t EventDispatcher::getListenerCount() const {
    return _listeners.size();
}

bool EventDispatcher::hasListener(const EventListener* listener) const {
    return std::any_of(_listeners.begin(), _listeners.end(),
                       [&](const auto& l) { return l.get() == listener; });
}

// Builds the snapshot one delivery walks. The returned references keep the listeners alive even
// when a callback removes them, and listeners added meanwhile are not in it.
std::vector<RefPtr<EventListener>> EventDispatcher::listenersInOrder(const std::string& id,
                                                                     bool input) {
    // A node above the scenes (an ad over the game) takes all the input while it is up.
    Node* above = Director::getInstance()->getNotificationNode();
    const bool onlyAbove = input && above != nullptr;
    std::vector<RefPtr<EventListener>> negative;
    std::vector<RefPtr<EventListener>> graph;
    std::vector<RefPtr<EventListener>> positive;
    for (const auto& listener : _listeners) {
        if (listener->getListenerID() != id) {
            continue;
        }
        if (listener->_node) {
            graph.push_back(listener);
        } else if (onlyAbove) {
            // While a notification node is up, input skips the fixed-priority listeners
            // altogether. Custom events have onlyAbove false and still reach them.
            continue;
        } else if (listener->_fixedPriority < 0) {
            negative.push_back(listener);
        } else {
            positive.push_back(listener);
        }
    }
    auto byPriority = [](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
        return a->_fixedPriority < b->_fixedPriority;
    };
    std::stable_sort(negative.begin(), negative.end(), byPriority);
    std::stable_sort(positive.begin(), positive.end(), byPriority);
    // Numbering walks the whole node tree, so it is done only when some matching listener is bound
    // to a node.
    if (!graph.empty()) {
        std::unordered_map<const Node*, int> order;
        int next = 0;
        // With the scene left out, its nodes get no number and their listeners are dropped below.
        // That is how the notification node takes all the input.
        Scene* scene = onlyAbove ? nullptr : Director::getInstance()->getRunningScene();
        if (scene != nullptr) {
            numberInDrawOrder(scene, order, next);
            // A transition draws its two scenes itself, the incoming one in front.
            if (auto* transition = dynamic_cast<TransitionScene*>(scene)) {
                numberInDrawOrder(transition->getOutScene(), order, next);
                numberInDrawOrder(transition->getInScene(), order, next);
            }
        }
        if (above != nullptr) {
            // Numbered last, this node and its children get the highest numbers and so come before
            // the scene for custom events too.
            numberInDrawOrder(above, order, next);
        }
        // With A = 0, its parent = 1 and B = 2, the descending sort gives B, parent, A. A node
        // without a number ranks -1 and is then removed.
        auto rank = [&](const RefPtr<EventListener>& l) {
            auto it = order.find(l->_node);
            return it == order.end() ? -1 : it->second;
        };
        // Front-most first; listeners of one node in the order they were added.
        std::stable_sort(graph.begin(), graph.end(),
                         [&](const auto& a, const auto& b) { return rank(a) > rank(b); });
        // Nodes outside the running scene hear nothing.
        graph.erase(
            std::remove_if(graph.begin(), graph.end(), [&](const auto& l) { return rank(l) < 0; }),
            graph.end());
    }
    negative.insert(negative.end(), graph.begin(), graph.end());
    negative.insert(negative.end(), positive.begin(), positive.end());
    return negative;
}

// Delivers to the matching listeners before returning. A null event is ignored, and a stopped one
// goes no further.
void EventDispatcher::dispatchEvent(Event* event) {
    if (!event) {
        return;
    }
    // Disabling stops input only: notifications from the game still arrive mid-transition.
    if (!_enabled && event->getType() != Event::Type::CUSTOM) {
        return;
    }
    // A callback may drop the caller's reference, so the event is held until delivery ends.
    RefPtr<Event> keep(event);
    if (event->getType() == Event::Type::TOUCH) {
        dispatchTouchEvent(static_cast<EventTouch*>(event));
        return;
    }
    std::string id;
    switch (event->getType()) {
    case Event::Type::KEYBOARD:
        // These IDs must equal the strings the listener classes pass to their base constructor, or
        // nothing matches.
        id = "__keyboard";
        break;
    case Event::Type::CUSTOM:
        id = static_cast<EventCustom*>(event)->getEventName();
        break;
    case Event::Type::GAMEPAD:
        id = "__gamepad";
        break;
    case Event::Type::TOUCH:
        return;
    }
    for (auto& listener : listenersInOrder(id, event->getType() != Event::Type::CUSTOM)) {
        // Read at the moment of the call, since an earlier callback of this same delivery may have
        // removed, paused or disabled the listener.
        if (!listener->isRegistered() || listener->isPaused() || !listener->isEnabled()) {
            continue;
        }
        // The node may remove itself from its own callback.
        RefPtr<Node> keepNode(listener->_node);
        event->setCurrentTarget(listener->_node);
        listener->onEvent(event);
        if (event->isStopped()) {
            break;
        }
    }
    // The node is no longer held here, so a listener that retained the event must not find a stale
    // pointer in it.
    event->setCurrentTarget(nullptr);
}

// The user data has to live only until this returns, because delivery is synchronous; a local
// variable of the caller will do.
void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    RefPtr<EventCustom> event(new EventCustom(eventName));
    event->release(); // the RefPtr holds the only reference
    event->setUserData(userData);
    dispatchEvent(event.get());
}

// Each touch walks the listeners separately. BEGAN asks who wants it, while the later phases reach
// only those that claimed it.
void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    auto listeners = listenersInOrder("__touch_one_by_one", true);
    for (Touch* touch : event->getTouches()) {
        RefPtr<Touch> keepTouch(touch);
        for (auto& base : listeners) {
            auto* listener = static_cast<EventListenerTouchOneByOne*>(base.get());
            if (!listener->isRegistered() || listener->isPaused() || !listener->isEnabled()) {
                continue;
            }
            RefPtr<Node> keepNode(listener->getSceneGraphNode());
            event->setCurrentTarget(listener->getSceneGraphNode());
            bool claimed = false;
            switch (event->getEventCode()) {
            case EventTouch::EventCode::BEGAN:
                if (listener->onTouchBegan) {
                    // Calling a copy keeps the running function intact when the callback assigns a
                    // new one to the listener.
                    auto began = listener->onTouchBegan;
                    claimed = began(touch, event);
                    // The callback may have removed its own listener. removeEventListener has then
                    // cleared the claims already, and adding one now would leave it behind.
                    if (claimed && listener->isRegistered()) {
                        listener->claim(touch);
                    }
                }
                break;
            case EventTouch::EventCode::MOVED:
                if (listener->hasClaimed(touch)) {
                    claimed = true;
                    if (listener->onTouchMoved) {
                        auto moved = listener->onTouchMoved;
                        moved(touch, event);
                    }
                }
                break;
            case EventTouch::EventCode::ENDED:
            case EventTouch::EventCode::CANCELLED:
                if (listener->hasClaimed(touch)) {
                    claimed = true;
                    // Released before the callback, so the claim is gone whatever the callback
                    // does, even if it removes the listener.
                    listener->releaseTouch(touch);
                    auto finished = event->getEventCode() == EventTouch::EventCode::ENDED
                                        ? listener->onTouchEnded
                                        : listener->onTouchCancelled;
                    if (finished) {
                        finished(touch, event);
                    }
                }
                break;
            }
            if (event->isStopped()) {
                break;
            }
            // This holds for every phase: a front listener that swallows and claims a BEGAN hides
            // it from those behind, which thus claim nothing and hear no later phase. If it
            // returns false, the touch passes on.
            if (claimed && listener->isSwallowTouches()) {
                break;
            }
        }
        // Stopping applies to the current touch only; the next touch of the same event starts
        // afresh.
        event->resetStopped();
    }
    event->setCurrentTarget(nullptr);
}

// Goes through the live list, so it also reaches listeners the delivery loop skipped because they
// were paused, disabled or behind a swallowing one.
void EventDispatcher::forgetTouch(const Touch* touch) {
    for (const auto& listener : _listeners) {
        if (auto* t = dynamic_cast<EventListenerTouchOneByOne*>(listener.get())) {
            t->releaseTouch(touch);
        }
    }
}

// Turns one raw touch into an event and tracks it by ID from BEGAN to ENDED or CANCELLED. A move
// or end for an ID not in progress is ignored.
void EventDispatcher::dispatchTouch(EventTouch::EventCode code, int touchId, const Vec2& location) {
    RefPtr<Touch> touch;
    auto it = _activeTouches.find(touchId);
    switch (code) {
    case EventTouch::EventCode::BEGAN:
        if (it != _activeTouches.end()) {
            // A begin without an end: the old touch is gone.
            RefPtr<Touch> old = it->second;
            _activeTouches.erase(it);
            // Claims compare addresses, and a later Touch could be allocated at the same one. The
            // listeners get no cancel callback for the old touch.
            forgetTouch(old.get());
        }
        touch = Touch::create(touchId, location);
        _activeTouches[touchId] = touch;
        break;
    case EventTouch::EventCode::MOVED:
        if (it == _activeTouches.end()) {
            return;
        }
        touch = it->second;
        touch->moveTo(location);
        break;
    case EventTouch::EventCode::ENDED:
    case EventTouch::EventCode::CANCELLED:
        if (it == _activeTouches.end()) {
            return;
        }
        touch = it->second;
        touch->moveTo(location);
        // Erased before delivery, so a callback that cancels all touches does not end this one a
        // second time; the local reference keeps it alive.
        _activeTouches.erase(it);
        break;
    }
    // The touch table stays up to date while input is disabled. Claims made earlier must still go
    // when their touch ends, though no callback runs.
    if (!_enabled) {
        if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED) {
            forgetTouch(touch.get());
        }
        return;
    }
    RefPtr<EventTouch> event(new EventTouch(code, {touch.get()}));
    event->release();
    dispatchEvent(event.get());
    // Listeners that were paused or not reached still hold their claim, which would dangle once
    // the touch is destroyed.
    if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED) {
        forgetTouch(touch.get());
    }
}

void EventDispatcher::cancelAllTouches() {
    // Works on a copy, because each cancel erases its entry from the map.
    auto touches = _activeTouches;
    for (auto& [id, touch] : touches) {
        dispatchTouch(EventTouch::EventCode::CANCELLED, id, touch->getLocation());
    }
}

// Presses and releases are passed on as they come; nothing here pairs them or tracks which keys
// are held.
void EventDispatcher::dispatchKey(EventKeyboard::KeyCode code, bool pressed) {
    RefPtr<EventKeyboard> event(new EventKeyboard(code, pressed));
    event->release();
    dispatchEvent(event.get());
}

} // namespace engine
