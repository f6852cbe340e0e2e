/*
 * Declares the keyboard listener, whose two public callbacks are set after create() and before
 * registration.
 */
#pragma once

#include "engine/input/EventKeyboard.h"
#include "engine/input/EventListener.h"

#include <functional>

namespace engine {

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();

    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

    // One callback is enough; with neither, the dispatcher refuses the listener.
    bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }
    EventListenerKeyboard* clone() const override;
    void onEvent(Event* event) override;

private:
    EventListenerKeyboard();
};

} // namespace engine
