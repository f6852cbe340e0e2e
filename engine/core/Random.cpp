/*
 * Draws from arc4random until seed is called, then from a PCG32 state until useSystem switches
 * back. One mutex guards the flag and the generator. In seeded mode the other draws go through
 * next, so a repeatable run needs the same order of calls.
 */
#include "engine/core/Random.h"

#include <cstdlib>
#include <mutex>

namespace engine {

namespace {

// PCG32 (XSH RR): small, fast and the same sequence on every platform for a given seed.
struct Pcg32 {
    uint64_t state = 0;
    uint64_t inc = 1;

    void seed(uint64_t s) {
        state = 0;
        // The increment must be odd for the generator to reach its full period, which the low bit
        // ensures.
        inc = (s << 1u) | 1u;
        step();
        state += s;
        step();
    }
    uint32_t step() {
        uint64_t old = state;
        state = old * 6364136223846793005ULL + inc;
        auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        auto rot = static_cast<uint32_t>(old >> 59u);
        // The mask matters when rot is 0: a shift by 32 would be undefined, and 32 & 31 turns it
        // into 0.
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }
};

std::mutex mutex;
bool seeded = false;
Pcg32 pcg;

} // namespace

uint32_t Random::next() {
    std::lock_guard lock(mutex);
    if (seeded) {
        return pcg.step();
    }
    return arc4random();
}

uint32_t Random::uniform(uint32_t upperBound) {
    if (upperBound == 0) {
        return 0;
    }
    {
        // The inner scope drops the lock before next takes it again.
        std::lock_guard lock(mutex);
        if (!seeded) {
            return arc4random_uniform(upperBound);
        }
    }
    // Rejection sampling keeps the seeded draw unbiased too.
    uint32_t threshold = (0u - upperBound) % upperBound;
    // For an upperBound of 10 the threshold is 2^32 mod 10 = 6: draws 0 to 5 are retried, so each
    // remainder is equally likely.
    for (;;) {
        uint32_t r = next();
        if (r >= threshold) {
            return r % upperBound;
        }
    }
}

double Random::nextDouble() {
    return static_cast<double>(next()) / 4294967296.0;
}

void Random::seed(uint64_t s) {
    std::lock_guard lock(mutex);
    pcg.seed(s);
    seeded = true;
}

void Random::useSystem() {
    std::lock_guard lock(mutex);
    seeded = false;
}

bool Random::isSeeded() {
    std::lock_guard lock(mutex);
    return seeded;
}

} // namespace engine
