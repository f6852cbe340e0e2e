#pragma once

#include "tools/artgen/sound/SampleBuffer.h"
#include "tools/artgen/sound/SongScore.h"

#include <optional>
#include <string>

namespace soundgen {

struct SongResult {
    SampleBuffer pcm;
    std::string error; // empty on success
};

// Turns a score into one seamless loop: the buffer is exactly the song's bars long, every tail
// wraps around to the start, and the result starts and ends at a zero crossing.
class SongRenderer {
public:
    static constexpr int kStepsPerBar = 16;
    // Loudest sample of a finished song.
    static constexpr float kPeak = 0.8f;
    // How far the loop start may move to find a zero crossing (seconds).
    static constexpr double kCrossingWindowSeconds = 0.01;

    static SongResult render(const SongScore& score);

    // Frames from the loop start to the given step (steps may be fractional).
    static std::size_t stepFrame(const SongScore& score, double step);
    static std::size_t loopFrames(const SongScore& score);
};

// "C5" -> 72, "F#4" -> 66, "Bb3" -> 58; nothing for anything else.
std::optional<int> parseNote(const std::string& token);

// The chord's notes as semitones above its root, and the root's pitch class (0 = C).
struct Chord {
    int root = 0;
    std::vector<int> intervals;
};
std::optional<Chord> parseChord(const std::string& symbol);

} // namespace soundgen
