#pragma once

#include "engine/core/RefPtr.h"
#include "engine/core/Vec2.h"
#include "engine/input/EventKeyboard.h"
#include "engine/input/EventListener.h"
#include "engine/input/EventTouch.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Event;
class EventCustom;
class EventListenerCustom;
class Node;
class Touch;

// Routes events to listeners. Order: fixed priorities below zero (lowest first), then
// scene-graph listeners front-most node first, then fixed priorities from zero up. Adding or
// removing listeners while an event is being delivered is safe: a removed listener is not
// called again, an added one hears the next event.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeEventListenersForType(EventListener::Type type);
    void removeAllEventListeners();

    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);

    // While disabled (during scene transitions) no input is delivered; custom events are.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // Entry points for the runtime and the test harness: one touch (by id) at design
    // coordinates, and key presses and releases.
    void dispatchTouch(EventTouch::EventCode code, int touchId, const Vec2& location);
    void dispatchKey(EventKeyboard::KeyCode code, bool pressed);
    // Ends every touch in progress with a cancel (focus loss, scene switch).
    void cancelAllTouches();
    size_t getActiveTouchCount() const { return _activeTouches.size(); }

    size_t getListenerCount() const;
    bool hasListener(const EventListener* listener) const;

private:
    // Input (touches, keys, pads) or a custom event.
    std::vector<RefPtr<EventListener>> listenersInOrder(const std::string& listenerID, bool input);
    void dispatchTouchEvent(EventTouch* event);
    void forgetTouch(const Touch* touch);
    void setPausedForTarget(Node* node, bool recursive, bool paused);
    void addListener(EventListener* listener);
    void removeListenersIf(const std::function<bool(const EventListener&)>& doomed);

    std::vector<RefPtr<EventListener>> _listeners;
    std::map<int, RefPtr<Touch>> _activeTouches;
    bool _enabled = true;
};

} // namespace engine
