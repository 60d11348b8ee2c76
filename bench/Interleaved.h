#pragma once
// Measures a piece of work and its lower bound alternately in one benchmark, so both see the
// same machine state, and reports the work's time per item, the bound's and their ratio.

#include <benchmark/benchmark.h>

#include <chrono>

namespace bench {

/// Runs `work` then `bound` once per iteration; the benchmark's time is the work's alone
/// (register it with UseManualTime). Counters: ns per item of each, and work / bound.
template <class Work, class Bound>
void Interleaved(benchmark::State& state, int items, Work&& work, Bound&& bound) {
    using Clock = std::chrono::steady_clock;
    double workNs = 0, boundNs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        work();
        const auto t1 = Clock::now();
        bound();
        const auto t2 = Clock::now();
        benchmark::ClobberMemory();
        const double w = std::chrono::duration<double, std::nano>(t1 - t0).count();
        workNs += w;
        boundNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
        state.SetIterationTime(w * 1e-9);
    }
    const double n = static_cast<double>(state.iterations()) * items;
    state.counters["ns_per_item"] = workNs / n;
    state.counters["bound_ns_per_item"] = boundNs / n;
    state.counters["ratio"] = boundNs > 0 ? workNs / boundNs : 0;
}

}  // namespace bench
