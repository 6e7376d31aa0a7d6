// Search and replace over a 50 MB document, through the in-memory edit buffer.
#include "LargeTexts.h"

#include "core/MemoryEditBuffer.h"
#include "core/Search.h"
#include "core/TextDocument.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// Replace All of "a" (either case) by two characters, a million times over, timed alone.
void TimeReplaceAll(benchmark::State &state, core::EditBuffer &document)
{
    std::int32_t searchStart = 1;
    const auto begin = std::chrono::steady_clock::now();
    const auto notice
        = core::ReplaceAll(&document, nullptr, "a", "xy", false, searchStart, 1000000);
    const auto end = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(notice);
    state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
}

void BM_ReplaceAll(benchmark::State &state)
{
    const std::string text = bench::ProseWithLetterA(bench::kFiftyMegabytes, 1000000);
    core::MemoryEditBuffer document;
    for (auto _ : state) {
        document.SetText(text);
        TimeReplaceAll(state, document);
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
        const auto notice = core::FindNext(&document, nullptr, "zEBRA", false, searchStart);
        if (notice || searchStart != static_cast<std::int32_t>(at + 2))
            state.SkipWithError("the occurrence was not found");
        benchmark::DoNotOptimize(notice);
    }
}
BENCHMARK(BM_FindNext)->Unit(benchmark::kMillisecond);

// Replace All in the document itself: read in place, one assignment, one undo step.
void BM_ReplaceAllInDocument(benchmark::State &state)
{
    const std::string text = bench::ProseWithLetterA(bench::kFiftyMegabytes, 1000000);
    for (auto _ : state) {
        core::TextDocument document;
        document.Load(std::string(text));
        TimeReplaceAll(state, document);
        if (document.Length() != text.size() + 1000000 || !document.CanUndo())
            state.SkipWithError("not every occurrence was replaced in one step");
    }
}
BENCHMARK(BM_ReplaceAllInDocument)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// A hit in the first line: the document is searched where it lies, not copied first.
void BM_FindNextFirstLineInDocument(benchmark::State &state)
{
    std::string text = bench::ProseWithout(bench::kFiftyMegabytes);
    text.replace(10, 5, "Zebra");
    core::TextDocument document;
    document.Load(std::move(text));
    document.Replace(document.Length() / 2, 0, "typed", core::EditKind::Typing); // a gap inside
    for (auto _ : state) {
        std::int32_t searchStart = 1;
        const auto notice = core::FindNext(&document, nullptr, "zebra", false, searchStart);
        if (notice || searchStart != 12)
            state.SkipWithError("the occurrence was not found");
    }
}
BENCHMARK(BM_FindNextFirstLineInDocument)->Unit(benchmark::kMicrosecond);

} // namespace
