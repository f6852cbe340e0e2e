#pragma once

#include <cstdint>

namespace engine {

// The game's random source: the system's arc4random by default, or a seeded deterministic
// generator for tests and headless runs (--seed), so that a run can be repeated exactly.
class Random {
public:
    static uint32_t next();
    // Uniform in [0, upperBound); 0 when upperBound is 0.
    static uint32_t uniform(uint32_t upperBound);
    // Uniform in [0, 1).
    static double nextDouble();

    static void seed(uint64_t seed);
    static void useSystem();
    static bool isSeeded();
};

} // namespace engine
