/*
 * Registers a listener whose callback adds one to a counter. The callback captures this object, so
 * the destructor takes the listener off the dispatcher before the counter goes away.
 */
#include "tests/support/EventCounter.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerCustom.h"
#include "engine/system/Director.h"

namespace tolvane::test {

EventCounter::EventCounter(const std::string& name) {
    listener_ =
        engine::EventListenerCustom::create(name, [this](engine::EventCustom*) { ++count_; });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        listener_, 1);
}

EventCounter::~EventCounter() {
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
}

} // namespace tolvane::test
