// Large documents in the real editor: opening until painted, what a fresh editor holds and
// spends once it has opened one and is left alone, saving, and the start-up of a fresh editor.
#include "LargeFiles.h"
#include "Session.h"
#include "Settling.h"

#include "documents/DocumentFiles.h"
#include "documents/frmChild.h"

#include <QCoreApplication>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <optional>
#include <utility>

namespace {

using bench::Session;
using bench::SkipNotOpened;
using bench::Stopwatch;

// A fresh editor opens path and is left alone until idle; its two figures, resident
// megabytes and CPU seconds, or nothing after reporting the trouble to state.
std::optional<std::pair<double, double>> SettleInChild(benchmark::State &state, const QString &path)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {"--settle-child", path});
    child.waitForFinished(300'000);
    const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
    bool megabytesRead = false;
    bool secondsRead = false;
    const double megabytes = figures.value(0).toDouble(&megabytesRead);
    const double seconds = figures.value(1).toDouble(&secondsRead);
    if (child.exitCode() != 0 || !megabytesRead || !secondsRead) {
        state.SkipWithError("the editor did not open the file and settle");
        return std::nullopt;
    }
    return std::pair(megabytes, seconds);
}

// The resident memory as the counter MB. Registered first: the CSV report takes its columns
// from the first benchmark.
void BM_ResidentAfterOpen(benchmark::State &state)
{
    const QString path = bench::LargeProseFile();
    for (auto _ : state) {
        const auto figures = SettleInChild(state, path);
        if (!figures)
            break;
        state.SetIterationTime(1.0);
        state.counters["MB"] = figures->first;
    }
}
BENCHMARK(BM_ResidentAfterOpen)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// Its time is the CPU time of the whole process from the open until it was left idle.
void BM_CpuUntilIdle(benchmark::State &state)
{
    const QString path = bench::LargeProseFile();
    for (auto _ : state) {
        const auto figures = SettleInChild(state, path);
        if (!figures)
            break;
        state.SetIterationTime(figures->second);
    }
}
BENCHMARK(BM_CpuUntilIdle)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Each iteration opens path in a new window until painted, then closes it.
void OpenAndClose(benchmark::State &state, const QString &path)
{
    for (auto _ : state) {
        const Stopwatch watch;
        documents::frmChild *window = Session::Get().OpenUntilPainted(path);
        if (!window) {
            SkipNotOpened(state);
            break;
        }
        state.SetIterationTime(watch.Seconds());
        Session::Get().Close(window);
    }
}

void BM_OpenLargeFile(benchmark::State &state)
{
    OpenAndClose(state, bench::LargeProseFile());
}
BENCHMARK(BM_OpenLargeFile)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OpenMinifiedHtml(benchmark::State &state)
{
    OpenAndClose(state, bench::MinifiedHtmlFile());
}
BENCHMARK(BM_OpenMinifiedHtml)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SaveLargeFile(benchmark::State &state)
{
    documents::frmChild *window = Session::Get().OpenUntilPainted(bench::LargeProseFile());
    if (!window) {
        SkipNotOpened(state);
        return;
    }
    const QString target = bench::ScratchFile("saved.txt", [] { return std::string(); });
    window->SetCaption(target);
    for (auto _ : state) {
        const Stopwatch watch;
        if (documents::SaveDocument(*window) != documents::SaveOutcome::Saved) {
            state.SkipWithError(qPrintable("not saved: " + Session::Get().Trouble()));
            break;
        }
        state.SetIterationTime(watch.Seconds());
    }
    Session::Get().Close(window);
}
BENCHMARK(BM_SaveLargeFile)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// A fresh process each time: the program's start, its libraries, the application and the main
// window, until the first document is painted.
void BM_StartUp(benchmark::State &state)
{
    for (auto _ : state) {
        QProcess child;
        const Stopwatch watch;
        child.start(QCoreApplication::applicationFilePath(), {"--start-up-child"});
        const bool shown
            = child.waitForReadyRead(60'000) && child.readAllStandardOutput().startsWith("shown");
        const double seconds = watch.Seconds();
        child.waitForFinished(60'000);
        if (!shown) {
            state.SkipWithError("the editor did not start");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_StartUp)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
