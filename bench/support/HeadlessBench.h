#pragma once

namespace bench {

constexpr float kFrameSeconds = 1.0f / 60.0f;

// The build tree's asset pack, unless TOLVANE_ASSET_DIR names another.
void useBuiltAssets();

// The engine as the benchmarks run it: SDL's dummy video, the built assets, no log lines
// (they are not what is measured), no sound, a writable folder of this name in the
// temporary folder (emptied first when `fresh`), and the virtual clock at a fixed date.
void setUpHeadless(const char* dataFolder, bool fresh = false);

// The director's frame at 60 Hz, the virtual clock moved on with it.
void stepFrame();

// A field of /proc/self/status ("VmRSS", "VmHWM"), in KiB, or -1.
long procStatusKiB(const char* field);

} // namespace bench
