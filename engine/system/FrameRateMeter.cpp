/*
 * Keeps running totals as frames come in and works out the averages only when they are asked for.
 */
#include "engine/system/FrameRateMeter.h"

#include <algorithm>
#include <cstdio>

namespace engine {

void FrameRateMeter::addFrame(double workSeconds, double wallSeconds) {
    workSeconds = std::max(workSeconds, 0.0);
    ++_frames;
    _work += workSeconds;
    // Wall time never counts as less than work: 5 ms of work with a wall time of 0 adds 5 ms to
    // both totals.
    _wall += std::max(wallSeconds, workSeconds);
    _worstWork = std::max(_worstWork, workSeconds);
}

double FrameRateMeter::framesPerSecond() const {
    // Gives 0 before any time has been counted, instead of dividing by zero.
    return _wall > 0.0 ? static_cast<double>(_frames) / _wall : 0.0;
}

double FrameRateMeter::meanWorkMilliseconds() const {
    return _frames ? _work * 1000.0 / static_cast<double>(_frames) : 0.0;
}

std::string FrameRateMeter::summary() const {
    char line[128];
    std::snprintf(line, sizeof line,
                  "%llu frames in %.2f s: %.1f fps, work %.2f ms a frame (worst %.2f ms)",
                  static_cast<unsigned long long>(_frames), _wall, framesPerSecond(),
                  meanWorkMilliseconds(), worstWorkMilliseconds());
    return line;
}

} // namespace engine
