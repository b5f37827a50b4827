#pragma once

// A smoke run: CI runs every benchmark once to see that it still runs (scripts/bench_smoke sets
// OUTRIDER_BENCH_SMOKE=1), not to time it. The fixed iteration counts and repetitions of a timing
// run shrink to a few there, and so do the long stretches of play of the memory benchmarks; the
// numbers of a smoke run mean nothing.

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include <benchmark/benchmark.h>

namespace benchsmoke {

inline bool smokeRun() {
    const char* value = std::getenv("OUTRIDER_BENCH_SMOKE");
    return value && *value && std::string_view(value) != "0";
}

// `timed` iterations in a timing run, at most three in a smoke run.
inline benchmark::IterationCount iterations(benchmark::IterationCount timed) {
    return smokeRun() ? std::min<benchmark::IterationCount>(timed, 3) : timed;
}

// `timed` repetitions in a timing run, one in a smoke run.
inline int repetitions(int timed) {
    return smokeRun() ? 1 : timed;
}

}  // namespace benchsmoke
