#pragma once

#include <string>
#include <vector>

// One row of an animation table: a slot filled either from a printf pattern and a number
// range, or from an explicit list of frame names.
struct AnimRow {
    static constexpr float kFrameDelay = 0.05f; // seconds per frame unless a row says otherwise
    static constexpr int kLoop = -1;
    static constexpr int kOnce = 1;

    int slot = 0;
    std::string pattern; // empty for a list row
    int first = 0;
    int last = 0;
    std::vector<std::string> names; // a list row's frames
    float delay = kFrameDelay;
    int loops = kOnce;

    static AnimRow range(int slot, std::string pattern, int first, int last, int loops,
                         float delay = kFrameDelay) {
        return AnimRow{slot, std::move(pattern), first, last, {}, delay, loops};
    }
    static AnimRow list(int slot, std::vector<std::string> names, int loops,
                        float delay = kFrameDelay) {
        return AnimRow{slot, {}, 0, 0, std::move(names), delay, loops};
    }
};
