#pragma once

namespace engine {

// SIGTERM, SIGINT and SIGHUP ask the run to stop: the frame loop ends after the current frame
// and the store is flushed. A headless run then exits with 128 + the signal's number, as a
// shell expects of a program stopped by a signal (CI time-outs, Ctrl+C); a window run takes it
// as the desktop's quit, with status 0. A second such signal ends the process at once (each
// handler runs once), for a run that no longer reaches the end of its frame.
class StopSignals {
public:
    static void install();
    // The first stop signal received since install(), or 0.
    static int received();
    // 128 + the signal's number, or 0 when none came.
    static int exitStatus();
};

} // namespace engine
