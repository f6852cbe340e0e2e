#pragma once

#include "engine/input/EventListener.h"

#include <functional>
#include <vector>

namespace engine {

class Touch;

// Touches one at a time. A touch belongs to the listeners whose onTouchBegan returned true;
// only they hear its moves and end. A swallowing listener that claims a touch keeps it from
// every listener after it.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { _swallowTouches = swallow; }
    bool isSwallowTouches() const { return _swallowTouches; }

    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }
    EventListenerTouchOneByOne* clone() const override;
    // Touch events are routed by the dispatcher itself.
    void onEvent(Event*) override {}

    bool hasClaimed(const Touch* touch) const;
    void claim(Touch* touch);
    void releaseTouch(const Touch* touch);
    void releaseAll() { _claimed.clear(); }

private:
    EventListenerTouchOneByOne();

    bool _swallowTouches = false;
    std::vector<const Touch*> _claimed;
};

} // namespace engine
