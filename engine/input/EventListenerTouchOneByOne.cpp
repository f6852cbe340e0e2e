/*
 * Keeps the touches a listener has claimed as bare pointers compared by address. The dispatcher
 * adds and releases them.
 */
#include "engine/input/EventListenerTouchOneByOne.h"

#include <algorithm>

namespace engine {

EventListenerTouchOneByOne::EventListenerTouchOneByOne()
    : EventListener(Type::TOUCH_ONE_BY_ONE, "__touch_one_by_one") {}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() const {
    // Claims are not copied, so the clone hears nothing of touches already in progress.
    auto* copy = create();
    copy->onTouchBegan = onTouchBegan;
    copy->onTouchMoved = onTouchMoved;
    copy->onTouchEnded = onTouchEnded;
    copy->onTouchCancelled = onTouchCancelled;
    copy->_swallowTouches = _swallowTouches;
    return copy;
}

bool EventListenerTouchOneByOne::hasClaimed(const Touch* touch) const {
    return std::find(_claimed.begin(), _claimed.end(), touch) != _claimed.end();
}

void EventListenerTouchOneByOne::claim(Touch* touch) {
    // A touch is listed at most once, so a repeated claim changes nothing.
    if (!hasClaimed(touch)) {
        _claimed.push_back(touch);
    }
}

void EventListenerTouchOneByOne::releaseTouch(const Touch* touch) {
    // Does nothing when the touch was not claimed.
    _claimed.erase(std::remove(_claimed.begin(), _claimed.end(), touch), _claimed.end());
}

} // namespace engine
