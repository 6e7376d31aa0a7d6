// The document of a large file: loading it with its line index, and typing into it.
#include "LargeTexts.h"
#include "NarrowWindow.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

// 50 MB of 48-character lines: 1,000,000 lines and some.
std::string MillionLines()
{
    return bench::ProseWithout(bench::kFiftyMegabytes, 48);
}

// Load with the line index; the file's bytes are read before (into a string with some slack, as
// the file reader leaves them) and the old document is freed outside the measured time.
void BM_LoadLargeDocument(benchmark::State &state)
{
    const std::string text = MillionLines();
    for (auto _ : state) {
        std::string file;
        file.reserve(text.size() + 64 * 1024);
        file = text;
        auto document = std::make_unique<core::TextDocument>();
        const auto begin = std::chrono::steady_clock::now();
        document->Load(std::move(file));
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(document->LineCount());
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }
}
BENCHMARK(BM_LoadLargeDocument)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// A key typed at the end of the large document, with the re-wrap of its line.
void BM_DocumentKeystrokeAtEnd(benchmark::State &state)
{
    bench::LaidOutDocument laidOut;
    std::string file = MillionLines();
    file.reserve(file.size() + 1024 * 1024);
    laidOut.Open(std::move(file));
    core::TextDocument &document = laidOut.document;
    document.SetSelection(document.Length(), document.Length());
    for (auto _ : state)
        document.Replace(document.Caret(), 0, "x", core::EditKind::Typing);
}
BENCHMARK(BM_DocumentKeystrokeAtEnd)->Unit(benchmark::kMicrosecond);

} // namespace
