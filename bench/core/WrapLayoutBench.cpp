// Wrapping a large file: all of it after a width change, the last screen right after it opened,
// and one key in the middle of a 10 MB line.
#include "LargeTexts.h"
#include "NarrowWindow.h"

#include <benchmark/benchmark.h>

namespace {

constexpr std::size_t kTenMegabytes = 10u * 1000u * 1000u;

// Every line of 50 MB / 1,000,000 lines again, at a width one pixel narrower each time.
void BM_RewrapLargeDocument(benchmark::State &state)
{
    bench::LaidOutDocument laidOut;
    laidOut.Open(bench::ProseWithout(bench::kFiftyMegabytes, 48));
    core::WrapMetrics metrics = bench::NarrowWindow();
    for (auto _ : state) {
        metrics.width += metrics.width % 2 == 0 ? -64 : 64;
        laidOut.layout.SetMetrics(metrics);
        laidOut.layout.WrapAll();
    }
    if (laidOut.layout.VisualLineCount() < 2 * laidOut.document.LineCount())
        state.SkipWithError("the lines did not wrap");
}
BENCHMARK(BM_RewrapLargeDocument)->Unit(benchmark::kMillisecond);

// Ctrl+End right after the open (or a width change): every line waits for re-wrapping, the last
// screen is wrapped and the end found.
void BM_WrapLastScreenAfterLoad(benchmark::State &state)
{
    bench::LaidOutDocument laidOut;
    laidOut.document.Load(bench::ProseWithout(bench::kFiftyMegabytes, 48));
    core::WrapMetrics metrics = bench::NarrowWindow();
    const std::size_t last = laidOut.document.LineCount() - 1;
    for (auto _ : state) {
        metrics.width += metrics.width % 2 == 0 ? -64 : 64;
        laidOut.layout.SetMetrics(metrics);
        laidOut.layout.WrapLines(last - 60, last);
        benchmark::DoNotOptimize(laidOut.layout.VisualLineOf(laidOut.document.Length()));
    }
}
BENCHMARK(BM_WrapLastScreenAfterLoad)->Unit(benchmark::kMicrosecond);

// A key typed in the middle of a 10 MB line of words, with its re-wrap.
void BM_KeystrokeInLongLine(benchmark::State &state)
{
    bench::LaidOutDocument laidOut;
    laidOut.Open(bench::ProseWithout(kTenMegabytes, 2 * kTenMegabytes));
    core::TextDocument &document = laidOut.document;
    document.SetSelection(kTenMegabytes / 2, kTenMegabytes / 2);
    for (auto _ : state)
        document.Replace(document.Caret(), 0, "x", core::EditKind::Typing);
    if (laidOut.layout.VisualLineCount() < 100000)
        state.SkipWithError("the line did not wrap");
}
BENCHMARK(BM_KeystrokeInLongLine)->Unit(benchmark::kMicrosecond);

} // namespace
