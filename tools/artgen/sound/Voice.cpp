/*
 * Synthesizes single sounds sample by sample. A spec's times become frame counts, then each frame
 * multiplies a source, either an oscillator or filtered noise, by a shared envelope and the gain.
 * The drum functions only fill in specs and pass them to renderTone and renderNoise.
 */
#include "tools/artgen/sound/Voice.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {

// Rounds to the nearest frame. The time must not be negative, since the unsigned result would wrap
// to a huge length.
std::size_t framesOf(double seconds) {
    return std::size_t(std::lround(seconds * kSampleRate));
}

// Attack ramp, exponential decay, then a linear release over the last frames.
double envelopeAt(std::size_t i, std::size_t total, std::size_t attack, std::size_t release,
                  double decayPerSecond) {
    const double t = double(i) / kSampleRate;
    double a = std::exp(-decayPerSecond * t);
    // Starts at exactly 0 to avoid a click. An attack of 0 frames skips the branch and so the
    // division.
    if (i < attack) {
        a *= double(i) / double(attack);
    }
    // Reaches 0 on the last frame: with total 100 and release 4, frames 96 to 99 are scaled by
    // 3/4, 2/4, 1/4 and 0. Needs i < total, or the unsigned subtraction wraps.
    if (i + release >= total) {
        a *= double(total - i - 1) / double(std::max<std::size_t>(release, 1));
    }
    return std::max(a, 0.0);
}

} // namespace

SampleBuffer renderTone(const ToneSpec& params) {
    const std::size_t total = framesOf(params.seconds);
    const std::size_t attack = framesOf(params.attackSeconds);
    // A release longer than the sound is cut to its length, so the fade covers all of it.
    const std::size_t release = std::min(framesOf(params.releaseSeconds), total);
    SampleBuffer out(total);
    Oscillator osc(params.wave, params.duty);
    // Triangle and sine start at their zero crossing.
    osc.reset(params.wave == Wave::Triangle ? 0.25 : 0.0);
    // startHz must not be 0. Equal steps in time give equal pitch ratios: a glide from 160 to 42
    // Hz passes about 82 Hz halfway, not 101.
    const double ratio = params.endHz / params.startHz;
    for (std::size_t i = 0; i < total; ++i) {
        // Runs from 0 to 1 so the last frame lands on endHz; the test avoids dividing by zero for
        // a single frame.
        const double u = total > 1 ? double(i) / double(total - 1) : 0.0;
        double hz = params.startHz * std::pow(ratio, u);
        if (params.vibratoSemitones != 0.0) {
            const double t = double(i) / kSampleRate;
            hz *= vibratoRatio(params.vibratoSemitones, params.vibratoHz, t);
        }
        const double env = envelopeAt(i, total, attack, release, params.decayPerSecond);
        out[i] = float(osc.next(hz) * env * params.gain);
    }
    return out;
}

SampleBuffer renderNoise(const NoiseSpec& params) {
    const std::size_t total = framesOf(params.seconds);
    const std::size_t attack = framesOf(params.attackSeconds);
    const std::size_t release = std::min(framesOf(0.01), total);
    SampleBuffer out(total);
    NoiseSource noise(params.seed);
    OnePole low(params.highCutHz);
    OnePole high(params.lowCutHz);
    for (std::size_t i = 0; i < total; ++i) {
        // The low-pass takes highCutHz and the high-pass lowCutHz, leaving the band between. Both
        // filters live outside the loop because they carry state from sample to sample.
        const float band = high.highPass(low.lowPass(noise.next()));
        const double env = envelopeAt(i, total, attack, release, params.decayPerSecond);
        out[i] = float(band * env * params.gain);
    }
    return out;
}

SampleBuffer renderKick() {
    // A sine whose pitch drops fast: the body of the drum, then a click-free fade.
    ToneSpec body;
    body.wave = Wave::Sine;
    body.startHz = 160.0;
    body.endHz = 42.0;
    body.seconds = 0.22;
    body.attackSeconds = 0.001;
    body.decayPerSecond = 14.0;
    body.releaseSeconds = 0.03;
    return renderTone(body);
}

SampleBuffer renderSnare(std::uint32_t seed) {
    NoiseSpec rattle;
    rattle.seconds = 0.16;
    rattle.decayPerSecond = 24.0;
    rattle.lowCutHz = 900.0;
    rattle.highCutHz = 9000.0;
    rattle.gain = 1.6f;
    rattle.seed = seed;
    SampleBuffer out = renderNoise(rattle);
    ToneSpec shell;
    shell.wave = Wave::Triangle;
    shell.startHz = 220.0;
    shell.endHz = 160.0;
    shell.seconds = 0.08;
    shell.decayPerSecond = 30.0;
    shell.gain = 0.6f;
    // Both layers start together, and the shell, half as long, ends within the noise.
    out.mix(renderTone(shell), 0, 1.0f);
    return out;
}

SampleBuffer renderHat(std::uint32_t seed, bool open) {
    NoiseSpec hiss;
    // Length and decay change together: open or closed, the hat has fallen to about 9% when the
    // final 10 ms release begins.
    hiss.seconds = open ? 0.18 : 0.045;
    hiss.decayPerSecond = open ? 14.0 : 70.0;
    hiss.lowCutHz = 6000.0;
    hiss.highCutHz = 16000.0;
    hiss.gain = 2.5f;
    hiss.seed = seed;
    return renderNoise(hiss);
}

} // namespace soundgen
