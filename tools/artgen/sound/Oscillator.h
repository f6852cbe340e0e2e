#pragma once

#include <cstdint>

namespace soundgen {

enum class Wave { Sine, Triangle, Pulse, Saw };

// A phase-accumulating oscillator. Pulse and saw edges are band-limited (polyBLEP) so high
// notes do not alias into hiss, and the pulse has its DC removed so its duty cycle does not
// shift the signal off zero.
class Oscillator {
public:
    explicit Oscillator(Wave wave, double duty = 0.5);

    // One sample at frequency hz; advances the phase by hz / sample rate.
    float next(double hz);
    void reset(double phase = 0.0) { phase_ = phase; }

private:
    Wave wave_;
    double duty_;
    double phase_ = 0.0;
};

// Seeded white noise (xorshift32): the same seed always gives the same hiss.
class NoiseSource {
public:
    explicit NoiseSource(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    float next();

private:
    std::uint32_t state_;
};

// A one-pole filter pair for shaping noise: lowPass(x) smooths, highPass(x) keeps the edges.
class OnePole {
public:
    explicit OnePole(double cutoffHz);
    float lowPass(float x);
    float highPass(float x) { return x - lowPass(x); }

private:
    float a_;
    float z_ = 0.0f;
};

double midiToHz(double midi);
// The pitch factor of a vibrato swinging +-semitones at rateHz, at the given time.
double vibratoRatio(double semitones, double rateHz, double seconds);

} // namespace soundgen
