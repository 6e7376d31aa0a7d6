// Case mapping and code page conversion of a 50 MB document.
#include "CallTiming.h"
#include "LargeTexts.h"

#include "core/CaseMapping.h"
#include "core/Windows1252.h"

#include <benchmark/benchmark.h>

namespace {

// Measures the conversions over the same 50,000,000 bytes of generated prose. Each benchmark
// prepares its input once, before the loop, and hands TimeCalls a lambda that reads it by
// reference; the two that convert back first run the opposite conversion, untimed. TimeCalls
// reports its own clock readings, so each registration needs UseManualTime: without it the release
// of the result would count too.
void BM_ToUpperCase(benchmark::State &state)
{
    const std::string text = bench::ProseWithout(bench::kFiftyMegabytes);
    bench::TimeCalls(state, [&] { return core::ToUpperCase(text); });
}
BENCHMARK(BM_ToUpperCase)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_ToUtf16(benchmark::State &state)
{
    const std::string text = bench::ProseWithout(bench::kFiftyMegabytes);
    bench::TimeCalls(state, [&] { return core::ToUtf16(text); });
}
BENCHMARK(BM_ToUtf16)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_FromUtf16(benchmark::State &state)
{
    const std::u16string units = core::ToUtf16(bench::ProseWithout(bench::kFiftyMegabytes));
    bench::TimeCalls(state, [&] { return core::FromUtf16(units); });
}
BENCHMARK(BM_FromUtf16)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_ToUtf8(benchmark::State &state)
{
    const std::string text = bench::ProseWithout(bench::kFiftyMegabytes);
    bench::TimeCalls(state, [&] { return core::ToUtf8(text); });
}
BENCHMARK(BM_ToUtf8)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_FromUtf8(benchmark::State &state)
{
    // Slightly longer than the prose itself, since an accented character takes two bytes in UTF-8.
    const std::string utf8 = core::ToUtf8(bench::ProseWithout(bench::kFiftyMegabytes));
    bench::TimeCalls(state, [&] { return core::FromUtf8(utf8); });
}
BENCHMARK(BM_FromUtf8)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
