#pragma once

namespace engine {
struct RuntimeOptions;
}

// An application run inside this process (the replay test, the route finder, the layout
// check), started and ended as a fresh process would have it: no scene, no store and no shared
// state of an earlier run, and no sound card thread, since nothing of the play depends on it and
// a run may be forked.
void startInProcessRun(const engine::RuntimeOptions& options);
// Undoes the start once the run's frame loop is over; the store's file goes with the run's folder.
void endInProcessRun();
