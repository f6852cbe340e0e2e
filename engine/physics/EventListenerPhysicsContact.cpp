/*
 * Keeps a process-wide list of the contact listeners and tells whether each should hear contacts
 * at the moment. Constructor and destructor enter and remove the listener, so the list holds plain
 * pointers without owning them. Delivery does not pass through onEvent; code that has contacts to
 * report can walk all() and ask isListening.
 */
#include "engine/physics/EventListenerPhysicsContact.h"

#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

namespace {
// Never destroyed: listeners owned by singletons may still leave it during exit.
std::vector<EventListenerPhysicsContact*>& registry() {
    static auto* listeners = new std::vector<EventListenerPhysicsContact*>();
    return *listeners;
}
} // namespace

const std::string EventListenerPhysicsContact::LISTENER_ID = "__physics_contact";

EventListenerPhysicsContact::EventListenerPhysicsContact()
    : EventListener(Type::PHYSICS_CONTACT, LISTENER_ID) {
    registry().push_back(this);
}

EventListenerPhysicsContact::~EventListenerPhysicsContact() {
    auto& all = registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

EventListenerPhysicsContact* EventListenerPhysicsContact::create() {
    auto* listener = new EventListenerPhysicsContact();
    listener->autorelease();
    return listener;
}

// This is the live list, not a copy: creating or destroying a listener during a loop over it can
// invalidate the iterators.
const std::vector<EventListenerPhysicsContact*>& EventListenerPhysicsContact::all() {
    return registry();
}

bool EventListenerPhysicsContact::checkAvailable() const {
    return onContactBegin || onContactPreSolve || onContactPostSolve || onContactSeparate;
}

// Copies the four callbacks only; the copy enters the registry through its constructor.
EventListener* EventListenerPhysicsContact::clone() const {
    auto* copy = create();
    copy->onContactBegin = onContactBegin;
    copy->onContactPreSolve = onContactPreSolve;
    copy->onContactPostSolve = onContactPostSolve;
    copy->onContactSeparate = onContactSeparate;
    return copy;
}

void EventListenerPhysicsContact::onEvent(Event*) {}

bool EventListenerPhysicsContact::isListening() const {
    if (!isRegistered() || !isEnabled() || isPaused()) {
        return false;
    }
    const Node* node = getSceneGraphNode();
    // A listener without a node depends only on the checks above.
    return !node || node->isRunning();
}

} // namespace engine
