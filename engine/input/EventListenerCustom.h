/*
 * Declares the listener for named events. Its callback is given once, at creation, and an empty
 * one makes checkAvailable fail, so the dispatcher refuses to register it.
 */
#pragma once

#include "engine/input/EventListener.h"

#include <functional>
#include <string>

namespace engine {

class EventCustom;

// Hears the custom events of one name.
class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName,
                                       std::function<void(EventCustom*)> callback);

    bool checkAvailable() const override { return static_cast<bool>(_callback); }
    EventListenerCustom* clone() const override;
    void onEvent(Event* event) override;

protected:
    // Objects come from create(), which hands them out autoreleased.
    EventListenerCustom(const std::string& eventName, std::function<void(EventCustom*)> callback);

    std::function<void(EventCustom*)> _callback;
};

} // namespace engine
