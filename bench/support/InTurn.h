#pragma once

#include <benchmark/benchmark.h>
#include <chrono>
#include <string>

namespace bench {

// Steps two frames in turn, so that a busy machine slows them alike and their ratio stays
// meaningful; reports each one's mean time as "<name>_us" and "ratio" (second / first).
template <class First, class Second>
void measureInTurn(benchmark::State& state, const char* firstName, First&& first,
                   const char* secondName, Second&& second) {
    using Clock = std::chrono::steady_clock;
    Clock::duration firstTime{};
    Clock::duration secondTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        first();
        const auto t1 = Clock::now();
        second();
        const auto t2 = Clock::now();
        firstTime += t1 - t0;
        secondTime += t2 - t1;
    }
    const double frames = static_cast<double>(state.iterations());
    const double firstUs = std::chrono::duration<double, std::micro>(firstTime).count() / frames;
    const double secondUs = std::chrono::duration<double, std::micro>(secondTime).count() / frames;
    state.counters[std::string(firstName) + "_us"] = firstUs;
    state.counters[std::string(secondName) + "_us"] = secondUs;
    state.counters["ratio"] = secondUs / firstUs;
}

} // namespace bench
