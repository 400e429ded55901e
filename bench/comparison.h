#pragma once

// Speed is stated as our time over a peer's for the same work, both measured in one run:
//
//     const Comparison lookup("cached getValue", ourLookup, "QSettings::value", peerLookup, 0.6);
//
// All benchmarks share one process, in one scratch installation, with a QCoreApplication and an
// initialised runtime.

#include <benchmark/benchmark.h>

namespace crux::bench {

using Workload = void (*)(benchmark::State&);

using ByteCount = double (*)();

/// Adds a row of times to the table. `goal` is the highest ratio of ours over the peer's that we
/// accept.
struct Comparison {
    Comparison(const char* job, Workload ours, const char* peerName, Workload peer, double goal);
};

/// Adds a row of sizes. Ours may be `allowance` bytes more than the peer's, or than nothing.
struct Footprint {
    Footprint(const char* job, ByteCount ours, const char* peerName, ByteCount peer,
              double allowance);
    Footprint(const char* job, ByteCount ours, double allowance);
};

/// Adds a row of sizes whose goal is the highest ratio of ours over the peer's that we accept.
struct Proportion {
    Proportion(const char* job, ByteCount ours, const char* peerName, ByteCount peer, double goal);
};

/// How much the resident memory of a forked copy of this process grows while it does `work`.
double residentGrowth(void (*work)());

/// How far this process's resident memory rises above where it stood while `work` runs.
double peakGrowth(void (*work)());

/// Lays out files that a benchmark needs before the library first looks at the installation.
struct Preparation {
    explicit Preparation(void (*prepare)());
};

/// The loop of most workloads: one call of `work` for each iteration, on each of `inputs` in turn.
template <typename Inputs, typename Work>
void cycleThrough(benchmark::State& state, const Inputs& inputs, Work work)
{
    auto next = inputs.begin();
    for ([[maybe_unused]] auto iteration : state) {
        benchmark::DoNotOptimize(work(*next));
        if (++next == inputs.end())
            next = inputs.begin();
    }
}

} // namespace crux::bench
