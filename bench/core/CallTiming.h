// Times a call from its start to its return: the result is destroyed outside the measured time,
// as a caller keeps it (freeing 50 MB takes a few milliseconds of its own).
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

namespace bench {

template<typename Call>
void TimeCalls(benchmark::State &state, Call call)
{
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        auto result = call();
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(result);
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }
}

} // namespace bench
