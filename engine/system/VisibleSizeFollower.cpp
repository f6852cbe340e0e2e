/*
 * Ties a relayout callback to the Director's visible-size event for this object's lifetime: the
 * constructor registers a listener, the destructor removes it.
 */
#include "engine/system/VisibleSizeFollower.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerCustom.h"
#include "engine/system/Director.h"

namespace engine {

VisibleSizeFollower::VisibleSizeFollower(Relayout relayout) {
    // The lambda owns the callback and holds no pointer to this object; the constructor itself
    // never runs it.
    _listener = Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        Director::kVisibleSizeChangedEvent, [relayout = std::move(relayout)](EventCustom*) {
            relayout(Director::getInstance()->getVisibleSize());
        });
}

VisibleSizeFollower::~VisibleSizeFollower() {
    // The Director (or its dispatcher, after a reset) may already be gone.
    if (Director* director = Director::peekInstance()) {
        director->getEventDispatcher()->removeEventListener(_listener.get());
    }
}

} // namespace engine
