#pragma once

#include "engine/core/Ref.h"

#include <string>

namespace engine {

class Event;
class Node;

// Base of every listener. A listener is bound either to a node (scene-graph priority: it
// follows the node's drawing order, pauses with it and leaves with it) or to a fixed priority.
class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD, CUSTOM, GAMEPAD, PHYSICS_CONTACT };

    Type getType() const { return _type; }
    // Which events it hears: one per type, the event name for custom listeners.
    const std::string& getListenerID() const { return _listenerID; }

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    bool isPaused() const { return _paused; }
    bool isRegistered() const { return _registered; }
    Node* getSceneGraphNode() const { return _node; }
    int getFixedPriority() const { return _fixedPriority; }

    // Whether the callbacks it needs are set.
    virtual bool checkAvailable() const = 0;
    virtual EventListener* clone() const = 0;

    // Called by the dispatcher.
    virtual void onEvent(Event* event) = 0;

protected:
    EventListener(Type type, std::string listenerID)
        : _type(type), _listenerID(std::move(listenerID)) {}

private:
    friend class EventDispatcher;

    Type _type;
    std::string _listenerID;
    bool _enabled = true;
    bool _paused = false;
    bool _registered = false;
    Node* _node = nullptr;
    int _fixedPriority = 0;
};

} // namespace engine
