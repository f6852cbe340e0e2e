/*
 * Ties a callback to an event name by using the name as listener ID, which is what the dispatcher
 * compares.
 */
#include "engine/input/EventListenerCustom.h"

#include "engine/input/EventCustom.h"

namespace engine {

EventListenerCustom::EventListenerCustom(const std::string& eventName,
                                         std::function<void(EventCustom*)> callback)
    : EventListener(Type::CUSTOM, eventName), _callback(std::move(callback)) {}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 std::function<void(EventCustom*)> callback) {
    auto* listener = new EventListenerCustom(eventName, std::move(callback));
    listener->autorelease();
    return listener;
}

EventListenerCustom* EventListenerCustom::clone() const {
    // The copy is not registered, whatever the state of this listener.
    return create(getListenerID(), _callback);
}

void EventListenerCustom::onEvent(Event* event) {
    if (_callback) {
        // The local copy keeps the function and its captures alive if the call destroys this
        // listener.
        auto callback = _callback;
        callback(static_cast<EventCustom*>(event));
    }
}

} // namespace engine
