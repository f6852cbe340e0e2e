#pragma once

#include <climits>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Per-frame work: update callbacks in priority order (lowest first, equal priorities in the
// order they were scheduled), then keyed timers. Targets are identified by address.
// Unscheduling from inside a callback, including the running one, is safe: entries are
// marked during the update and dropped after it.
class Scheduler {
public:
    using Callback = std::function<void(float)>;
    // Runs before every node update: the ActionManager.
    static constexpr int PRIORITY_SYSTEM = INT_MIN;
    static constexpr unsigned REPEAT_FOREVER = 0xfffffffeu;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // One update callback per target; scheduling again changes the priority and callback.
    void scheduleUpdate(const void* target, int priority, bool paused, Callback callback);
    void unscheduleUpdate(const void* target);
    bool isUpdateScheduled(const void* target) const;

    // A keyed timer: after delay, then every interval seconds (every frame for 0), repeat + 1
    // calls in all (REPEAT_FOREVER for no end). The callback gets the interval it waited.
    // Scheduling a key that is already running only changes its interval.
    void schedule(Callback callback, const void* target, float interval, unsigned repeat,
                  float delay, bool paused, const std::string& key);
    void schedule(Callback callback, const void* target, float interval, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Multiplies every dt (1 = normal speed).
    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    void update(float dt);

private:
    struct UpdateEntry;
    struct Timer;
    struct TimerTarget;

    UpdateEntry* findUpdate(const void* target) const;
    TimerTarget* findTimers(const void* target) const;
    // One frame of one timer; its callback may pause `owner`.
    void stepTimer(const TimerTarget& owner, Timer& timer, float dt);
    // Purges now unless an update is running (which purges when it ends).
    void purgeWhenIdle();
    void purge();
    void insertUpdate(std::unique_ptr<UpdateEntry> entry);

    std::vector<std::unique_ptr<UpdateEntry>> _updates; // sorted by priority
    // Scheduled during an update; sorted in once it is over.
    std::vector<std::unique_ptr<UpdateEntry>> _pendingUpdates;
    std::unordered_map<const void*, UpdateEntry*> _updateByTarget;
    std::vector<std::unique_ptr<TimerTarget>> _timerTargets;
    std::unordered_map<const void*, TimerTarget*> _timersByTarget;
    float _timeScale = 1.0f;
    bool _updating = false;
    bool _needsPurge = false;
};

} // namespace engine
