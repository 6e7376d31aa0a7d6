// Wrapping a large file: all of it after a width change, in the steps the view takes in idle
// time; the last screen right after it opened; and one key in the middle of a 10 MB line, with
// blanks and without. Each in the monospaced window and in a proportional font.
#include "LargeTexts.h"
#include "NarrowWindow.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr std::size_t kTenMegabytes = 10u * 1000u * 1000u;
// The rows the view wraps before it paints.
constexpr std::size_t kScreenRows = 60;

// Every line of 50 MB / 1,000,000 lines again, at a width one pixel narrower each time, in the
// view's steps.
// The prose is Windows-1252, measured by byte.
void Rewrap(benchmark::State &state, core::WrapMetrics metrics, bool utf8 = false)
{
    bench::LaidOutDocument laidOut(metrics);
    if (utf8)
        laidOut.document.Load(bench::MixedUtf8(bench::kFiftyMegabytes), core::TextFormat{});
    else
        laidOut.document.Load(bench::ProseWithout(bench::kFiftyMegabytes, 48));
    laidOut.layout.WrapAll();
    for (auto _ : state) {
        metrics.width += metrics.width % 2 == 0 ? -64 : 64;
        laidOut.layout.SetMetrics(metrics);
        while (!laidOut.layout.ContinueWrapping(core::WrapLayout::kStepBytes)) {
        }
    }
    if (laidOut.layout.VisualLineCount() < laidOut.document.LineCount() * 3 / 2)
        state.SkipWithError("the lines did not wrap");
}

void BM_RewrapLargeDocument(benchmark::State &state)
{
    Rewrap(state, bench::NarrowWindow());
}
BENCHMARK(BM_RewrapLargeDocument)->Unit(benchmark::kMillisecond);

void BM_RewrapLargeDocumentProportional(benchmark::State &state)
{
    Rewrap(state, bench::ProportionalNarrowWindow());
}
BENCHMARK(BM_RewrapLargeDocumentProportional)->Unit(benchmark::kMillisecond);

// 50 MB / 1,000,000 lines of mixed UTF-8, measured by code point, as the view wraps it after the
// open.
void BM_RewrapLargeUtf8Document(benchmark::State &state)
{
    Rewrap(state, bench::Utf8NarrowWindow(), true);
}
BENCHMARK(BM_RewrapLargeUtf8Document)->Unit(benchmark::kMillisecond)->UseRealTime();

// The open as the view does it: the document loaded, every line waiting, the first screen
// wrapped.
void BM_OpenFirstScreenProportional(benchmark::State &state)
{
    const std::string text = bench::ProseWithout(bench::kFiftyMegabytes, 48);
    for (auto _ : state) {
        state.PauseTiming();
        auto laidOut = std::make_unique<bench::LaidOutDocument>(bench::ProportionalNarrowWindow());
        std::string copy = text;
        state.ResumeTiming();
        laidOut->document.Load(std::move(copy));
        laidOut->layout.WrapRows(0, kScreenRows);
        state.PauseTiming(); // the release of 50 MB is not the open's
        laidOut.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenFirstScreenProportional)->Unit(benchmark::kMillisecond);

// Ctrl+End right after the open (or a width change): every line waits for re-wrapping, the last
// screen is wrapped and the end found.
void WrapLastScreen(benchmark::State &state, core::WrapMetrics metrics)
{
    bench::LaidOutDocument laidOut(metrics);
    laidOut.document.Load(bench::ProseWithout(bench::kFiftyMegabytes, 48));
    const std::size_t last = laidOut.document.LineCount() - 1;
    for (auto _ : state) {
        metrics.width += metrics.width % 2 == 0 ? -64 : 64;
        laidOut.layout.SetMetrics(metrics);
        laidOut.layout.WrapLines(last - kScreenRows, last);
        benchmark::DoNotOptimize(laidOut.layout.VisualLineOf(laidOut.document.Length()));
    }
}

void BM_WrapLastScreenAfterLoad(benchmark::State &state)
{
    WrapLastScreen(state, bench::NarrowWindow());
}
BENCHMARK(BM_WrapLastScreenAfterLoad)->Unit(benchmark::kMicrosecond);

void BM_WrapLastScreenAfterLoadProportional(benchmark::State &state)
{
    WrapLastScreen(state, bench::ProportionalNarrowWindow());
}
BENCHMARK(BM_WrapLastScreenAfterLoadProportional)->Unit(benchmark::kMicrosecond);

// A key typed in the middle of a 10 MB line, with its re-wrap and the screen below it wrapped
// as the view wraps it before painting.
void TypeInLongLine(benchmark::State &state, std::string &&text, const core::WrapMetrics &metrics)
{
    bench::LaidOutDocument laidOut(metrics);
    laidOut.Open(std::move(text));
    core::TextDocument &document = laidOut.document;
    document.SetSelection(kTenMegabytes / 2, kTenMegabytes / 2);
    for (auto _ : state) {
        document.Replace(document.Caret(), 0, "x", core::EditKind::Typing);
        laidOut.layout.WrapRows(document.Caret(), kScreenRows);
    }
    if (laidOut.layout.VisualLineCount() < 100000)
        state.SkipWithError("the line did not wrap");
}

void BM_KeystrokeInLongLine(benchmark::State &state)
{
    TypeInLongLine(
        state, bench::ProseWithout(kTenMegabytes, 2 * kTenMegabytes), bench::NarrowWindow());
}
BENCHMARK(BM_KeystrokeInLongLine)->Unit(benchmark::kMicrosecond);

void BM_KeystrokeInDataUri(benchmark::State &state)
{
    TypeInLongLine(state, bench::DataUri(kTenMegabytes), bench::NarrowWindow());
}
BENCHMARK(BM_KeystrokeInDataUri)->Unit(benchmark::kMicrosecond);

void BM_KeystrokeInDataUriProportional(benchmark::State &state)
{
    TypeInLongLine(state, bench::DataUri(kTenMegabytes), bench::ProportionalNarrowWindow());
}
BENCHMARK(BM_KeystrokeInDataUriProportional)->Unit(benchmark::kMicrosecond);

} // namespace
