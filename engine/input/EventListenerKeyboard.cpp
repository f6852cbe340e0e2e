/*
 * Hands each key event to the press or the release callback, according to its pressed flag; an
 * unset callback is skipped.
 */
#include "engine/input/EventListenerKeyboard.h"

namespace engine {

EventListenerKeyboard::EventListenerKeyboard() : EventListener(Type::KEYBOARD, "__keyboard") {}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new EventListenerKeyboard();
    listener->autorelease();
    return listener;
}

EventListenerKeyboard* EventListenerKeyboard::clone() const {
    // Only the callbacks are copied: the clone starts unregistered and enabled.
    auto* copy = create();
    copy->onKeyPressed = onKeyPressed;
    copy->onKeyReleased = onKeyReleased;
    return copy;
}

void EventListenerKeyboard::onEvent(Event* event) {
    auto* key = static_cast<EventKeyboard*>(event);
    if (key->isPressed()) {
        if (onKeyPressed) {
            // Called through a copy, since the callback may assign a new function to onKeyPressed.
            auto callback = onKeyPressed;
            callback(key->getKeyCode(), event);
        }
    } else if (onKeyReleased) {
        auto callback = onKeyReleased;
        callback(key->getKeyCode(), event);
    }
}

} // namespace engine
