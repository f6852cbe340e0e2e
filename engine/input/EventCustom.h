/*
 * Carries one named notification: the name picks the listeners that hear it, and the user data
 * travels as a bare pointer the event neither copies nor frees.
 */
#pragma once

#include "engine/input/Event.h"

#include <string>

namespace engine {

// A named notification with optional user data.
class EventCustom : public Event {
public:
    explicit EventCustom(std::string name) : Event(Type::CUSTOM), _name(std::move(name)) {}

    const std::string& getEventName() const { return _name; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

private:
    std::string _name;
    void* _userData = nullptr;
};

} // namespace engine
