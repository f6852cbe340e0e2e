#pragma once

#include <string>

namespace engine {
class EventListenerCustom;
}

namespace tolvane::test {

// Counts the custom events of one name posted while it lives. Make it once the test's
// director is up, and let it go before the director is.
class EventCounter {
public:
    explicit EventCounter(const std::string& name);
    ~EventCounter();
    EventCounter(const EventCounter&) = delete;
    EventCounter& operator=(const EventCounter&) = delete;

    int count() const { return count_; }
    void reset() { count_ = 0; }

private:
    engine::EventListenerCustom* listener_ = nullptr;
    int count_ = 0;
};

} // namespace tolvane::test
