/*
 * Runs per-frame update callbacks and keyed timers, both owned through unique_ptr in vectors and
 * looked up by target address through maps of raw pointers. A frame goes through update, which
 * scales dt, calls the update entries in priority order and then passes each timer to stepTimer.
 * Nothing is removed from the vectors during a frame: unscheduling sets a dead flag and
 * _needsPurge, and purge drops the marked items once _updating is false. New update entries are
 * held in _pendingUpdates during a frame, so the indices update walks stay valid.
 */
#include "engine/system/Scheduler.h"

#include <algorithm>

namespace engine {

// The vector owns the entry, and _updateByTarget points at it only while it is live. A dead entry
// has already left the map, so its target can be scheduled again before the purge.
struct Scheduler::UpdateEntry {
    const void* target = nullptr;
    int priority = 0;
    bool paused = false;
    bool dead = false;
    Callback callback;
};

struct Scheduler::Timer {
    // Unique among the live timers of one target; dead ones may still carry the same key until the
    // purge.
    std::string key;
    Callback callback;
    float interval = 0.0f;
    // Read only while useDelay is set, which the first call clears.
    float delay = 0.0f;
    unsigned repeat = 0;
    bool useDelay = false;
    bool forever = false;
    // Negative until the first frame after scheduling, which only starts the count.
    float elapsed = -1.0f;
    // Counts the delayed first call too. With repeat = 2 the third call makes this 3, which
    // exceeds repeat and ends the timer.
    unsigned timesExecuted = 0;
    bool dead = false;
};

// All timers of one target share a single paused flag. The record goes away in purge when its last
// timer does.
struct Scheduler::TimerTarget {
    const void* target = nullptr;
    std::vector<std::unique_ptr<Timer>> timers;
    bool paused = false;
};

Scheduler::Scheduler() = default;

// Defaulted here rather than in the header, because unique_ptr needs the complete nested structs
// to delete them.
Scheduler::~Scheduler() = default;

Scheduler::UpdateEntry* Scheduler::findUpdate(const void* target) const {
    auto it = _updateByTarget.find(target);
    return it == _updateByTarget.end() ? nullptr : it->second;
}

Scheduler::TimerTarget* Scheduler::findTimers(const void* target) const {
    auto it = _timersByTarget.find(target);
    return it == _timersByTarget.end() ? nullptr : it->second;
}

// With an unchanged priority only the callback is swapped: the entry keeps its place in the order
// and its current paused state, and the argument is not used.
void Scheduler::scheduleUpdate(const void* target, int priority, bool paused, Callback callback) {
    if (UpdateEntry* existing = findUpdate(target)) {
        if (!existing->dead && existing->priority == priority) {
            existing->callback = std::move(callback);
            return;
        }
        // A new priority (or a revival during this update): a fresh entry in the right place.
        existing->dead = true;
        // Only the map lets go here. The old entry stays in its vector, flagged, because update
        // may be standing on it.
        _updateByTarget.erase(target);
        _needsPurge = true;
    }
    auto entry = std::make_unique<UpdateEntry>();
    entry->target = target;
    entry->priority = priority;
    entry->paused = paused;
    entry->callback = std::move(callback);
    // Registered even when the entry is only pending, so pausing, unscheduling and lookups work on
    // it before it has ever run.
    _updateByTarget[target] = entry.get();
    if (_updating) {
        _pendingUpdates.push_back(std::move(entry));
        _needsPurge = true;
        return;
    }
    insertUpdate(std::move(entry));
    purgeWhenIdle();
}

void Scheduler::insertUpdate(std::unique_ptr<UpdateEntry> entry) {
    // The first entry with a greater priority is the insertion point, which keeps equal priorities
    // in scheduling order. Adding 5 to 0, 5, 5, 9 puts it at index 3, just before the 9.
    auto at = std::upper_bound(
        _updates.begin(), _updates.end(), entry->priority,
        [](int p, const std::unique_ptr<UpdateEntry>& e) { return p < e->priority; });
    _updates.insert(at, std::move(entry));
}

void Scheduler::unscheduleUpdate(const void* target) {
    UpdateEntry* entry = findUpdate(target);
    if (!entry) {
        return;
    }
    entry->dead = true;
    _updateByTarget.erase(target);
    _needsPurge = true;
    purgeWhenIdle();
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    return findUpdate(target) != nullptr;
}

// The paused argument counts only when this call creates the target's record; a later timer takes
// the state the target already has.
void Scheduler::schedule(Callback callback, const void* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    TimerTarget* timers = findTimers(target);
    if (!timers) {
        auto created = std::make_unique<TimerTarget>();
        created->target = target;
        created->paused = paused;
        timers = created.get();
        _timersByTarget[target] = timers;
        _timerTargets.push_back(std::move(created));
    }
    for (auto& timer : timers->timers) {
        // Dead timers are passed over, so a key unscheduled earlier in the frame gets a new timer
        // instead of changing one about to be dropped.
        if (!timer->dead && timer->key == key) {
            timer->interval = interval;
            return;
        }
    }
    auto timer = std::make_unique<Timer>();
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = interval;
    timer->delay = delay;
    timer->repeat = repeat;
    timer->useDelay = delay > 0.0f;
    timer->forever = repeat == REPEAT_FOREVER;
    timers->timers.push_back(std::move(timer));
}

void Scheduler::schedule(Callback callback, const void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0.0f, paused, key);
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    TimerTarget* timers = findTimers(target);
    if (!timers) {
        return;
    }
    for (auto& timer : timers->timers) {
        if (!timer->dead && timer->key == key) {
            timer->dead = true;
            _needsPurge = true;
            break;
        }
    }
    purgeWhenIdle();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    TimerTarget* timers = findTimers(target);
    if (!timers) {
        return false;
    }
    return std::any_of(timers->timers.begin(), timers->timers.end(),
                       [&](const auto& t) { return !t->dead && t->key == key; });
}

// Handles both kinds of work, timers first. The target's record stays in the map until purge finds
// its list empty.
void Scheduler::unscheduleAllForTarget(const void* target) {
    if (TimerTarget* timers = findTimers(target)) {
        for (auto& timer : timers->timers) {
            timer->dead = true;
        }
        _needsPurge = true;
    }
    unscheduleUpdate(target);
    purgeWhenIdle();
}

void Scheduler::unscheduleAll() {
    for (auto& entry : _updates) {
        entry->dead = true;
    }
    // Pending entries are marked too, otherwise purge would sort them in as live ones.
    for (auto& entry : _pendingUpdates) {
        entry->dead = true;
    }
    // _timersByTarget is not cleared with it: purge takes each record out of that map as it finds
    // the record without timers.
    _updateByTarget.clear();
    for (auto& timers : _timerTargets) {
        for (auto& timer : timers->timers) {
            timer->dead = true;
        }
    }
    _needsPurge = true;
    purgeWhenIdle();
}

// Acts on what is scheduled at this moment. A target with neither an update nor timers leaves
// nothing behind to remember the pause.
void Scheduler::pauseTarget(const void* target) {
    if (UpdateEntry* entry = findUpdate(target)) {
        entry->paused = true;
    }
    if (TimerTarget* timers = findTimers(target)) {
        timers->paused = true;
    }
}

void Scheduler::resumeTarget(const void* target) {
    if (UpdateEntry* entry = findUpdate(target)) {
        entry->paused = false;
    }
    if (TimerTarget* timers = findTimers(target)) {
        timers->paused = false;
    }
}

bool Scheduler::isTargetPaused(const void* target) const {
    // The update entry decides when there is one; the timers' flag is asked only without it.
    if (UpdateEntry* entry = findUpdate(target)) {
        return entry->paused;
    }
    if (TimerTarget* timers = findTimers(target)) {
        return timers->paused;
    }
    return false;
}

void Scheduler::update(float dt) {
    _updating = true;
    dt *= _timeScale;

    // Entries added meanwhile wait for the next frame.
    const size_t updateCount = _updates.size();
    for (size_t i = 0; i < updateCount; ++i) {
        UpdateEntry* entry = _updates[i].get();
        // Checked just before each call, so an entry paused or unscheduled by an earlier callback
        // is skipped in this same frame.
        if (!entry->dead && !entry->paused) {
            // A copy: the callback may replace or drop its own entry.
            Callback callback = entry->callback;
            callback(dt);
        }
    }

    // Counted after the update callbacks, so timers they scheduled get their first step now, which
    // only starts the count. Records added by timer callbacks wait a frame.
    const size_t targetCount = _timerTargets.size();
    for (size_t t = 0; t < targetCount; ++t) {
        TimerTarget* timers = _timerTargets[t].get();
        const size_t timerCount = timers->timers.size();
        // A callback may pause its own target: the rest of its timers then wait.
        for (size_t i = 0; i < timerCount && !timers->paused; ++i) {
            stepTimer(*timers, *timers->timers[i], dt);
        }
    }

    _updating = false;
    if (_needsPurge) {
        purge();
    }
}

// A timer advances only through this step, so while its target is paused its elapsed time stands
// still.
void Scheduler::stepTimer(const TimerTarget& owner, Timer& timer, float dt) {
    if (timer.dead) {
        return;
    }
    if (timer.elapsed < 0.0f) {
        timer.elapsed = 0.0f;
        timer.timesExecuted = 0;
        return;
    }
    timer.elapsed += dt;
    // Held by copy for the whole step, so the function being run does not depend on what happens
    // to the timer's own.
    Callback callback = timer.callback;
    auto fire = [&](float waited) {
        ++timer.timesExecuted;
        // The last run ends the timer before its call, so the callback can schedule the same
        // key afresh.
        if (!timer.forever && timer.timesExecuted > timer.repeat) {
            timer.dead = true;
            _needsPurge = true;
        }
        callback(waited);
    };
    if (timer.useDelay) {
        if (timer.elapsed < timer.delay) {
            return;
        }
        timer.useDelay = false;
        // What is left over counts towards the first interval. With delay 1, interval 0.5 and
        // elapsed 1.75, the delayed call leaves 0.75, the loop calls once more and 0.25 carries
        // over.
        timer.elapsed -= timer.delay;
        fire(timer.delay);
        if (timer.dead || owner.paused) {
            return;
        }
    }
    // Every frame for a zero interval; several calls when a long frame covered more than one
    // interval.
    const float interval = timer.interval > 0.0f ? timer.interval : timer.elapsed;
    while (timer.elapsed >= interval) {
        // The remainder is kept, so the average rate holds. With interval 0.25 and elapsed 0.625
        // there are two calls and 0.125 stays for the next frame.
        timer.elapsed -= interval;
        fire(interval);
        if (timer.dead || owner.paused || timer.elapsed <= 0.0f) {
            break;
        }
    }
}

void Scheduler::purgeWhenIdle() {
    if (!_updating && _needsPurge) {
        purge();
    }
}

void Scheduler::purge() {
    // Cleared before the work, so something unscheduled by a destructor at the end of this
    // function can request a purge of its own.
    _needsPurge = false;
    // Moved out first: destroying a callback may release objects whose destructors call back.
    std::vector<std::unique_ptr<UpdateEntry>> deadUpdates;
    for (auto& entry : _updates) {
        if (entry->dead) {
            deadUpdates.push_back(std::move(entry));
        }
    }
    // Moving an entry out left a null in its slot; removing the nulls keeps the survivors sorted.
    _updates.erase(std::remove(_updates.begin(), _updates.end(), nullptr), _updates.end());
    // Pending entries enter the sorted list here, in the order they were scheduled, so
    // insertUpdate keeps that order among equal priorities.
    auto pending = std::move(_pendingUpdates);
    _pendingUpdates.clear();
    for (auto& entry : pending) {
        if (entry->dead) {
            deadUpdates.push_back(std::move(entry));
        } else {
            insertUpdate(std::move(entry));
        }
    }

    std::vector<std::unique_ptr<Timer>> deadTimers;
    std::vector<std::unique_ptr<TimerTarget>> deadTargets;
    for (auto& timers : _timerTargets) {
        for (auto& timer : timers->timers) {
            if (timer->dead) {
                deadTimers.push_back(std::move(timer));
            }
        }
        auto& list = timers->timers;
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
        if (list.empty()) {
            // Taken out of the map before the record is destroyed, so no lookup can reach a freed
            // one.
            _timersByTarget.erase(timers->target);
            deadTargets.push_back(std::move(timers));
        }
    }
    _timerTargets.erase(std::remove(_timerTargets.begin(), _timerTargets.end(), nullptr),
                        _timerTargets.end());
}

} // namespace engine
