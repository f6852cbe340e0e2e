#pragma once

#include <ctime>

namespace engine {

// The one source of wall-clock time. Tests and headless runs install a virtual clock so a
// run is the same frame for frame; the headless runtime advances it by one frame each frame.
class Clock {
public:
    // Seconds since the epoch with sub-second precision.
    static double hiresTime();
    // Whole seconds since the epoch.
    static time_t lowresTime();

    // Local calendar, following TZ.
    static std::tm localTime(time_t t);
    static time_t makeTime(std::tm tm);

    // Installs a virtual clock that stands at startSeconds until advanced.
    static void setVirtual(double startSeconds);
    // Moves the virtual clock forward; does nothing on the wall clock.
    static void advance(double seconds);
    static void useWallClock();
    static bool isVirtual();
};

} // namespace engine
