#pragma once

#include "engine/core/RefPtr.h"
#include "engine/core/Size.h"

#include <functional>

namespace engine {

class EventListenerCustom;

// Calls back with the new visible size whenever it changes, whether or not its owner's scene
// is the running one (a level under the results scene must be laid out when it comes back),
// until it is destroyed.
class VisibleSizeFollower {
public:
    using Relayout = std::function<void(const Size& visible)>;
    explicit VisibleSizeFollower(Relayout relayout);
    ~VisibleSizeFollower();
    VisibleSizeFollower(const VisibleSizeFollower&) = delete;
    VisibleSizeFollower& operator=(const VisibleSizeFollower&) = delete;

private:
    RefPtr<EventListenerCustom> _listener;
};

} // namespace engine
