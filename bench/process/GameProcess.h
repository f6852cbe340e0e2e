#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace bench {

// A program run to its end with these arguments and extra environment entries ("NAME=value"),
// its output thrown away. The seconds it took from spawning to exiting, and its exit status
// (-1 when it could not start or did not exit normally).
struct ProcessRun {
    double wallSeconds = 0;
    double cpuSeconds = 0; // user and system, of the process and its threads
    int status = -1;
};
ProcessRun runProcess(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& env);

// An Xvfb server of its own on a display number it picked, for the window benchmarks; taken
// down with the object. display() is empty when Xvfb cannot start.
class VirtualDisplay {
public:
    VirtualDisplay(int width, int height);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

} // namespace bench
