#pragma once
// Timing helpers of the benchmarks that report a ratio against a reference measured in the same run.

#include <algorithm>
#include <chrono>

using BenchClock = std::chrono::steady_clock;

template <typename F>
double SecondsOf(F&& action) {
    const auto start = BenchClock::now();
    action();
    return std::chrono::duration<double>(BenchClock::now() - start).count();
}

// The best of a few runs, so that the reference is not the noisy one.
template <typename F>
double ReferenceSeconds(F&& action) {
    double best = SecondsOf(action);
    for (int i = 0; i < 4; ++i) best = std::min(best, SecondsOf(action));
    return best;
}
