/*
 * Produces raw signals one sample at a time: periodic waves, white noise and a filter to shape it.
 * The three classes carry state from sample to sample, so calls must follow sample order.
 */
#include "tools/artgen/sound/Oscillator.h"

#include "tools/artgen/sound/SampleBuffer.h"

#include <cmath>
#include <numbers>

namespace soundgen {

namespace {

// Correction for a unit step at phase 0, spread over one sample either side.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

} // namespace

Oscillator::Oscillator(Wave wave, double duty) : wave_(wave), duty_(duty) {}

float Oscillator::next(double hz) {
    // The cap of half a cycle per sample lets the single subtraction at the end bring phase_ back
    // below 1.
    const double dt = std::fmin(hz / kSampleRate, 0.5);
    double out = 0.0;
    switch (wave_) {
    case Wave::Sine:
        out = std::sin(2.0 * std::numbers::pi * phase_);
        break;
    case Wave::Triangle:
        out = 4.0 * std::fabs(phase_ - 0.5) - 1.0;
        break;
    case Wave::Pulse: {
        out = phase_ < duty_ ? 1.0 : -1.0;
        out += polyBlep(phase_, dt);
        // This shifted phase is 0 at the falling edge, where phase_ equals duty_; the correction
        // is subtracted because the step goes down.
        out -= polyBlep(std::fmod(phase_ + 1.0 - duty_, 1.0), dt);
        // A duty of 0.25 averages -0.5, so the two levels become 1.5 and -0.5.
        out -= 2.0 * duty_ - 1.0;
        break;
    }
    case Wave::Saw:
        out = 2.0 * phase_ - 1.0 - polyBlep(phase_, dt);
        break;
    }
    phase_ += dt;
    if (phase_ >= 1.0) {
        phase_ -= 1.0;
    }
    return float(out);
}

// Xorshift cannot reach zero from a nonzero state, and the constructor replaces a zero seed.
float NoiseSource::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return float(double(state_) / 2147483647.5 - 1.0);
}

OnePole::OnePole(double cutoffHz)
    : a_(float(1.0 - std::exp(-2.0 * std::numbers::pi * cutoffHz / kSampleRate))) {}

float OnePole::lowPass(float x) {
    z_ += a_ * (x - z_);
    return z_;
}

// Note 69 is 440 Hz and twelve notes double it, so 81 gives 880.
double midiToHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

double vibratoRatio(double semitones, double rateHz, double seconds) {
    return std::pow(2.0, semitones / 12.0 * std::sin(2.0 * std::numbers::pi * rateHz * seconds));
}

} // namespace soundgen
