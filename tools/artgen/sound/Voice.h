#pragma once

#include "tools/artgen/sound/Oscillator.h"
#include "tools/artgen/sound/SampleBuffer.h"

#include <cstdint>

namespace soundgen {

// One pitched sound: a frequency glide from startHz to endHz (exponential, so it sounds even
// across octaves), an attack, an exponential decay and a short linear release to silence.
struct ToneSpec {
    Wave wave = Wave::Pulse;
    double duty = 0.5;
    double startHz = 440.0;
    double endHz = 440.0;
    double seconds = 0.2;
    double attackSeconds = 0.003;
    double decayPerSecond = 0.0; // amplitude falls by e every 1/decayPerSecond seconds
    double releaseSeconds = 0.02;
    double vibratoHz = 0.0;
    double vibratoSemitones = 0.0;
    float gain = 1.0f;
};

// A burst of filtered noise: band-limited between lowCutHz and highCutHz.
struct NoiseSpec {
    double seconds = 0.1;
    double attackSeconds = 0.001;
    double decayPerSecond = 20.0;
    double lowCutHz = 200.0;
    double highCutHz = 8000.0;
    float gain = 1.0f;
    std::uint32_t seed = 1;
};

SampleBuffer renderTone(const ToneSpec& params);
SampleBuffer renderNoise(const NoiseSpec& params);

// The percussion of the music, each hit rendered once and stamped at its steps.
SampleBuffer renderKick();
SampleBuffer renderSnare(std::uint32_t seed);
SampleBuffer renderHat(std::uint32_t seed, bool open);

} // namespace soundgen
