// A 50 MB UTF-8 file of mixed text: validating it, opening it as a document with its indexes,
// Find Next not case-sensitive to a hit near its end, Replace All of 1,000,000 hits, and a key
// typed at its end.
#include "LargeTexts.h"
#include "NarrowWindow.h"

#include "core/Search.h"
#include "core/TextFormat.h"
#include "core/Utf8.h"
#include "core/Windows1252.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

const std::string &MixedFile()
{
    static const std::string text = bench::MixedUtf8(bench::kFiftyMegabytes);
    return text;
}

void BM_ValidateUtf8(benchmark::State &state)
{
    const std::string &text = MixedFile();
    for (auto _ : state) {
        if (!core::IsValidUtf8(text))
            state.SkipWithError("the text is not UTF-8");
    }
}
BENCHMARK(BM_ValidateUtf8)->Unit(benchmark::kMillisecond);

// From the file's bytes to the document: the encoding and line breaks decided, the line starts
// and the code points indexed.
void BM_LoadLargeUtf8Document(benchmark::State &state)
{
    for (auto _ : state) {
        std::string file;
        file.reserve(MixedFile().size() + 64 * 1024);
        file = MixedFile();
        auto document = std::make_unique<core::TextDocument>();
        const auto begin = std::chrono::steady_clock::now();
        core::FileText read = core::ReadFileText(std::move(file));
        document->Load(std::move(read.text), read.format);
        const auto end = std::chrono::steady_clock::now();
        if (document->Encoding() != core::TextEncoding::Utf8 || document->LineCount() < 1000000)
            state.SkipWithError("not read as 1,000,000 lines of UTF-8");
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }
}
BENCHMARK(BM_LoadLargeUtf8Document)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

std::unique_ptr<core::TextDocument> Opened(std::string &&text)
{
    auto document = std::make_unique<core::TextDocument>(core::TextFormat{});
    document->Load(std::move(text), core::TextFormat{});
    return document;
}

// The only occurrence, in other case, a hundred bytes before the end; the search text begins
// with a letter outside ASCII, so every code point on the way is folded.
void BM_FindNextUtf8(benchmark::State &state)
{
    std::string text = MixedFile();
    const std::size_t at = core::CodePointStart(text, text.size() - 100);
    text.replace(at, 0, "\xCE\x96\xCE\x95\xCE\x92\xCE\xA1\xCE\x91"); // ΖΕΒΡΑ
    const auto document = Opened(std::move(text));
    const std::size_t expected = document->CharacterPosition(at) + 2;
    for (auto _ : state) {
        std::int32_t searchStart = 1;
        const auto notice = core::FindNext(document.get(),
                                           nullptr,
                                           "\xCE\xB6\xCE\xB5\xCE\xB2\xCF\x81\xCE\xB1",
                                           false,
                                           searchStart);
        if (notice || searchStart != static_cast<std::int32_t>(expected))
            state.SkipWithError("the occurrence was not found");
    }
}
BENCHMARK(BM_FindNextUtf8)->Unit(benchmark::kMillisecond);

// The 1252 row's search (zEBRA for Zebra near the end of prose) in the same prose as UTF-8: an
// ASCII search text keeps the speed it has in Windows-1252.
void BM_FindNextAsciiInUtf8(benchmark::State &state)
{
    std::string prose = bench::ProseWithout(bench::kFiftyMegabytes);
    prose.replace(prose.size() - 100, 5, "Zebra");
    const auto document = Opened(core::ToUtf8(prose));
    for (auto _ : state) {
        std::int32_t searchStart = 1;
        const auto notice = core::FindNext(document.get(), nullptr, "zEBRA", false, searchStart);
        if (notice || searchStart != static_cast<std::int32_t>(prose.size() - 100 + 2))
            state.SkipWithError("the occurrence was not found");
    }
}
BENCHMARK(BM_FindNextAsciiInUtf8)->Unit(benchmark::kMillisecond);

// ω and Ω, 1,000,000 of them spread evenly, each replaced by two characters.
void BM_ReplaceAllUtf8InDocument(benchmark::State &state)
{
    std::string base = MixedFile();
    std::string text;
    text.reserve(base.size() + 2 * 1000000);
    const std::size_t step = base.size() / 1000000;
    std::size_t from = 0;
    for (std::size_t k = 0; k < 1000000; ++k) {
        const std::size_t at = core::CodePointStart(base, k * step + step / 2);
        text.append(base, from, at - from);
        text += k % 2 == 0 ? "\xCF\x89" : "\xCE\xA9";
        from = at;
    }
    text.append(base, from);
    for (auto _ : state) {
        const auto document = Opened(std::string(text));
        std::int32_t searchStart = 1;
        const auto begin = std::chrono::steady_clock::now();
        core::ReplaceAll(
            document.get(), nullptr, "\xCF\x89", "\xE6\x97\xA5!", false, searchStart, 1000000);
        const auto end = std::chrono::steady_clock::now();
        if (document->Length() != text.size() + 2000000 || !document->CanUndo())
            state.SkipWithError("not every occurrence was replaced in one step");
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }
}
BENCHMARK(BM_ReplaceAllUtf8InDocument)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// A character outside ASCII typed at the end, with the re-wrap of its line and the upkeep of
// the code point index.
void BM_Utf8KeystrokeAtEnd(benchmark::State &state)
{
    bench::LaidOutDocument laidOut;
    std::string file = MixedFile();
    file.reserve(file.size() + 1024 * 1024);
    laidOut.document.Load(std::move(file), core::TextFormat{});
    laidOut.layout.WrapAll();
    core::TextDocument &document = laidOut.document;
    document.SetSelection(document.Length(), document.Length());
    for (auto _ : state)
        document.Replace(document.Caret(), 0, "\xCE\xA9", core::EditKind::Typing);
}
BENCHMARK(BM_Utf8KeystrokeAtEnd)->Unit(benchmark::kMicrosecond);

// The same in the middle of a 10 MB line of mixed text.
void BM_Utf8KeystrokeInLongLine(benchmark::State &state)
{
    constexpr std::size_t kTenMegabytes = 10u * 1000u * 1000u;
    bench::LaidOutDocument laidOut;
    laidOut.document.Load(bench::MixedUtf8(kTenMegabytes, 2 * kTenMegabytes), core::TextFormat{});
    laidOut.layout.WrapAll();
    core::TextDocument &document = laidOut.document;
    const std::size_t middle = document.Boundary(kTenMegabytes / 2, true);
    document.SetSelection(middle, middle);
    for (auto _ : state)
        document.Replace(document.Caret(), 0, "\xCE\xA9", core::EditKind::Typing);
}
BENCHMARK(BM_Utf8KeystrokeInLongLine)->Unit(benchmark::kMicrosecond);

} // namespace
