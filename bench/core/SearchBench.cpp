// Search and replace over a 50 MB document, through the in-memory edit buffer.
#include "LargeTexts.h"

#include "core/MemoryEditBuffer.h"
#include "core/Search.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// Replace All of "a" (either case) by two characters, a million times over.
void BM_ReplaceAll(benchmark::State &state)
{
    const std::string text = bench::ProseWithLetterA(bench::kFiftyMegabytes, 1000000);
    core::MemoryEditBuffer document;
    for (auto _ : state) {
        document.SetText(text);
        std::int32_t searchStart = 1;
        const auto begin = std::chrono::steady_clock::now();
        const auto notice = core::ReplaceAll(&document, "a", "xy", false, searchStart, 1000000);
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(notice);
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }
    if (document.Length() != text.size() + 1000000)
        state.SkipWithError("not every occurrence was replaced");
}
BENCHMARK(BM_ReplaceAll)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_CountOccurrences(benchmark::State &state)
{
    const std::string text = bench::ProseWithLetterA(bench::kFiftyMegabytes, 1000000);
    for (auto _ : state) {
        const std::int32_t count = core::CountOccurrences("a", text, false);
        if (count != 1000000)
            state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_CountOccurrences)->Unit(benchmark::kMillisecond);

// From the start of the document to the only occurrence, a few characters before its end.
void BM_FindNext(benchmark::State &state)
{
    std::string text = bench::ProseWithout(bench::kFiftyMegabytes);
    const std::size_t at = text.size() - 100;
    text.replace(at, 5, "Zebra");
    core::MemoryEditBuffer document(text);
    for (auto _ : state) {
        std::int32_t searchStart = 1;
        const auto notice = core::FindNext(&document, "zEBRA", false, searchStart);
        if (notice || searchStart != static_cast<std::int32_t>(at + 2))
            state.SkipWithError("the occurrence was not found");
        benchmark::DoNotOptimize(notice);
    }
}
BENCHMARK(BM_FindNext)->Unit(benchmark::kMillisecond);

} // namespace
