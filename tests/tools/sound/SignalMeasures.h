#pragma once

#include <cstddef>
#include <vector>

// Rough measures of a mono signal, enough to tell a rising chirp from a falling one or a thump
// from a chime without listening.
namespace signal_measures {

// Sign changes per second between frames [from, to).
double crossingsPerSecond(const std::vector<float>& s, std::size_t from, std::size_t to,
                          int sampleRate);
double rms(const std::vector<float>& s, std::size_t from, std::size_t to);
float peak(const std::vector<float>& s);

} // namespace signal_measures
