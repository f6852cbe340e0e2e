/*
 * Does the sample arithmetic for one-shot effects and loops. Effects are layered with mix, which
 * grows the buffer as needed, then levelled and faded at both ends; a loop keeps its length and is
 * rotated to a quiet starting point instead.
 */
#include "tools/artgen/sound/SampleBuffer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace soundgen {

void SampleBuffer::add(std::size_t i, float v) {
    if (i >= samples_.size()) {
        samples_.resize(i + 1, 0.0f);
    }
    samples_[i] += v;
}

void SampleBuffer::mix(const SampleBuffer& other, std::size_t offset, float gain) {
    // A sound that overhangs the end first lengthens the buffer with silence, so nothing is cut
    // off.
    if (offset + other.size() > samples_.size()) {
        samples_.resize(offset + other.size(), 0.0f);
    }
    for (std::size_t i = 0; i < other.size(); ++i) {
        samples_[offset + i] += other[i] * gain;
    }
}

float SampleBuffer::peak() const {
    float p = 0.0f;
    for (float s : samples_) {
        p = std::max(p, std::fabs(s));
    }
    return p;
}

double SampleBuffer::rms() const {
    if (samples_.empty()) {
        return 0.0;
    }
    double sum = 0.0;
    for (float s : samples_) {
        sum += double(s) * s;
    }
    return std::sqrt(sum / double(samples_.size()));
}

void SampleBuffer::scale(float gain) {
    for (float& s : samples_) {
        s *= gain;
    }
}

void SampleBuffer::normalizePeak(float target) {
    const float p = peak();
    // A silent or empty buffer has a peak of 0, which cannot be divided by.
    if (p > 0.0f) {
        scale(target / p);
    }
}

void SampleBuffer::trimTail(float threshold, std::size_t fadeFrames) {
    std::size_t end = samples_.size();
    while (end > 0 && std::fabs(samples_[end - 1]) < threshold) {
        --end;
    }
    samples_.resize(end);
    const std::size_t n = std::min(fadeFrames, samples_.size());
    // Counts back from the end: with n = 4 the last four samples are multiplied by 0.75, 0.5, 0.25
    // and 0.
    for (std::size_t i = 0; i < n; ++i) {
        // The last sample lands on exactly zero.
        samples_[samples_.size() - 1 - i] *= float(i) / float(n);
    }
}

void SampleBuffer::fadeIn(std::size_t frames) {
    const std::size_t n = std::min(frames, samples_.size());
    // With n = 4 the factors are 0, 0.25, 0.5 and 0.75; an empty buffer skips the loop and its
    // division.
    for (std::size_t i = 0; i < n; ++i) {
        samples_[i] *= float(i) / float(n);
    }
}

std::size_t SampleBuffer::rotateToZeroCrossing(std::size_t window) {
    const std::size_t n = samples_.size();
    if (n < 2) {
        return 0;
    }
    window = std::min(window, n / 2);
    std::size_t best = 0;
    float bestStep = std::numeric_limits<float>::max();
    bool found = false;
    // Candidates in order of distance from the start; the smallest step across the crossing wins,
    // the nearer one on a tie.
    for (std::size_t d = 0; d <= window; ++d) {
        // One index lies d frames after the start and one d frames before it, wrapped: for n =
        // 1000 and d = 3 they are 3 and 997.
        for (std::size_t k : {d, (n - d) % n}) {
            const float before = samples_[(k + n - 1) % n];
            const float after = samples_[k];
            if (before <= 0.0f && after > 0.0f) {
                const float step = after - before;
                if (step < bestStep) {
                    bestStep = step;
                    best = k;
                    found = true;
                }
            }
        }
    }
    if (!found || best == 0) {
        return 0;
    }
    // Rotation only reorders samples, so length and peak stay the same. A crossing 3 frames before
    // the start of 1000 returns 997.
    std::rotate(samples_.begin(), samples_.begin() + std::ptrdiff_t(best), samples_.end());
    return best;
}

} // namespace soundgen
