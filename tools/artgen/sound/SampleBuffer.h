#pragma once

#include <cstddef>
#include <vector>

namespace soundgen {

// Every sound of the pack is mono at this rate; the mixer resamples and spreads it.
inline constexpr int kSampleRate = 44100;

// A mono float signal in [-1, 1]. Music renders into it as a ring, so note tails that run past
// the end come back in at the start and the loop has no seam.
class SampleBuffer {
public:
    explicit SampleBuffer(std::size_t frames = 0) : samples_(frames, 0.0f) {}

    std::size_t size() const { return samples_.size(); }
    double seconds() const { return double(samples_.size()) / kSampleRate; }
    float operator[](std::size_t i) const { return samples_[i]; }
    float& operator[](std::size_t i) { return samples_[i]; }
    const std::vector<float>& samples() const { return samples_; }

    // Adds v at index i, growing the buffer when i lies past the end.
    void add(std::size_t i, float v);
    // Adds v at index i modulo the length (the buffer must not be empty).
    void addWrapped(std::size_t i, float v) { samples_[i % samples_.size()] += v; }
    void mix(const SampleBuffer& other, std::size_t offset, float gain);

    float peak() const;
    double rms() const;
    void scale(float gain);
    // Scales so the loudest sample is exactly target (a silent buffer stays silent).
    void normalizePeak(float target);

    // Drops the trailing samples quieter than threshold, then fades the last fadeFrames to zero
    // so a one-shot effect ends on silence.
    void trimTail(float threshold, std::size_t fadeFrames);
    // Fades the first frames in (a one-shot must not start with a step).
    void fadeIn(std::size_t frames);

    // Treats the buffer as a loop and rotates it so it starts on the upward zero crossing
    // closest to the start within window frames either way; the wrap point then sits between a
    // sample at or below zero and one above it. Returns the rotation applied (frames).
    std::size_t rotateToZeroCrossing(std::size_t window);

private:
    std::vector<float> samples_;
};

} // namespace soundgen
