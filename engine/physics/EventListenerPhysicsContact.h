#pragma once

#include "engine/input/EventListener.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class PhysicsContact;
class PhysicsContactPreSolve;
class PhysicsContactPostSolve;

// Hears the contacts of the physics world of the scene its node is in. Bound to a node like
// every listener (it pauses and leaves with the node). Begin's answer decides whether the pair
// collides until it separates; pre-solve's answer whether it collides in this step. A pair
// whose begin was refused hears nothing more until separate.
class EventListenerPhysicsContact : public EventListener {
public:
    static const std::string LISTENER_ID;

    static EventListenerPhysicsContact* create();
    ~EventListenerPhysicsContact() override;

    std::function<bool(PhysicsContact& contact)> onContactBegin;
    std::function<bool(PhysicsContact& contact, PhysicsContactPreSolve& solve)> onContactPreSolve;
    std::function<void(PhysicsContact& contact, const PhysicsContactPostSolve& solve)>
        onContactPostSolve;
    std::function<void(PhysicsContact& contact)> onContactSeparate;

    bool checkAvailable() const override;
    EventListener* clone() const override;
    // Contacts are delivered by the physics world, not through the dispatcher.
    void onEvent(Event* event) override;

    // Whether it should hear contacts now: registered, enabled, and its node running and not
    // paused.
    bool isListening() const;
    // Every contact listener in the process, in order of creation.
    static const std::vector<EventListenerPhysicsContact*>& all();

protected:
    EventListenerPhysicsContact();
};

} // namespace engine
