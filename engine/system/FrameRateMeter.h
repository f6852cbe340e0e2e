#pragma once

#include <cstdint>
#include <string>

namespace engine {

// Counts the frames a window run drew and how long each took, for the one summary line a
// --debug run prints on exit. Work is a frame's own time (events, update, drawing, present);
// the wall time adds the wait for the next frame, so fps is what the player saw.
class FrameRateMeter {
public:
    void addFrame(double workSeconds, double wallSeconds);

    uint64_t frames() const { return _frames; }
    double framesPerSecond() const;
    double meanWorkMilliseconds() const;
    double worstWorkMilliseconds() const { return _worstWork * 1000.0; }
    // e.g. "600 frames in 10.00 s: 60.0 fps, work 4.10 ms a frame (worst 9.80 ms)".
    std::string summary() const;

private:
    uint64_t _frames = 0;
    double _work = 0.0;
    double _wall = 0.0;
    double _worstWork = 0.0;
};

} // namespace engine
