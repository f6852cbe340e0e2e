/*
 * Clamps a range to the signal and reads too short a range as 0, so callers need not check lengths
 * first.
 */
#include "tests/tools/sound/SignalMeasures.h"

#include <algorithm>
#include <cmath>

namespace signal_measures {

double crossingsPerSecond(const std::vector<float>& s, std::size_t from, std::size_t to,
                          int sampleRate) {
    to = std::min(to, s.size());
    if (to <= from + 1) {
        return 0.0;
    }
    int count = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        // Zero counts with the negative side, so silence adds nothing: 0.5, 0, 0, 0.5 counts 2.
        if ((s[i - 1] <= 0.0f) != (s[i] <= 0.0f)) {
            ++count;
        }
    }
    // A cycle crosses zero twice, so 440 Hz gives about 880.
    return count * double(sampleRate) / double(to - from);
}

double rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
    to = std::min(to, s.size());
    if (to <= from) {
        return 0.0;
    }
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) {
        sum += double(s[i]) * s[i];
    }
    return std::sqrt(sum / double(to - from));
}

float peak(const std::vector<float>& s) {
    float p = 0.0f;
    for (float v : s) {
        p = std::max(p, std::fabs(v));
    }
    return p;
}

} // namespace signal_measures
