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

namespace {

using bench::Session;
using bench::Stopwatch;

struct SettledFigures
{
    double megabytes; // resident
    double cpuSeconds;
};

// Each iteration starts a fresh editor that opens the large file and is left alone until idle,
// and hands its figures to report; a failure ends the benchmark.
template<typename Report>
void SettleInChild(benchmark::State &state, const QString &path, Report report)
{
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {"--settle-child", path});
        child.waitForFinished(300'000);
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        bool megabytesRead = false;
        bool secondsRead = false;
        const SettledFigures settled{figures.value(0).toDouble(&megabytesRead),
                                     figures.value(1).toDouble(&secondsRead)};
        if (child.exitCode() != 0 || !megabytesRead || !secondsRead) {
            state.SkipWithError("the editor did not open the file and settle");
            break;
        }
        report(settled);
    }
}

// The resident memory as the counter MB. Registered first: the CSV report takes its columns
// from the first benchmark.
void ResidentAfterOpen(benchmark::State &state, const QString &path)
{
    SettleInChild(state, path, [&state](const SettledFigures &settled) {
        state.SetIterationTime(1.0);
        state.counters["MB"] = settled.megabytes;
    });
}

void BM_ResidentAfterOpen(benchmark::State &state)
{
    ResidentAfterOpen(state, bench::LargeProseFile());
}
BENCHMARK(BM_ResidentAfterOpen)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_ResidentAfterOpenGigabyte(benchmark::State &state)
{
    ResidentAfterOpen(state, bench::GigabyteProseFile());
}
BENCHMARK(BM_ResidentAfterOpenGigabyte)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_Utf8ResidentAfterOpen(benchmark::State &state)
{
    ResidentAfterOpen(state, bench::MixedUtf8File());
}
BENCHMARK(BM_Utf8ResidentAfterOpen)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// Its time is the CPU time of the whole process from the open until it was left idle.
void CpuUntilIdle(benchmark::State &state, const QString &path)
{
    SettleInChild(state, path, [&state](const SettledFigures &settled) {
        state.SetIterationTime(settled.cpuSeconds);
    });
}

void BM_CpuUntilIdle(benchmark::State &state)
{
    CpuUntilIdle(state, bench::LargeProseFile());
}
BENCHMARK(BM_CpuUntilIdle)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CpuUntilIdleGigabyte(benchmark::State &state)
{
    CpuUntilIdle(state, bench::GigabyteProseFile());
}
BENCHMARK(BM_CpuUntilIdleGigabyte)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Utf8CpuUntilIdle(benchmark::State &state)
{
    CpuUntilIdle(state, bench::MixedUtf8File());
}
BENCHMARK(BM_Utf8CpuUntilIdle)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Each iteration opens path in a new window until painted, then closes it.
void OpenAndClose(benchmark::State &state, const QString &path, bool utf8 = false)
{
    for (auto _ : state) {
        const Stopwatch watch;
        documents::frmChild *window = Session::Get().OpenUntilPainted(state, path, utf8);
        if (!window)
            break;
        state.SetIterationTime(watch.Seconds());
        Session::Get().Close(window);
    }
}

void BM_OpenLargeFile(benchmark::State &state)
{
    OpenAndClose(state, bench::LargeProseFile());
}
BENCHMARK(BM_OpenLargeFile)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OpenLargeUtf8File(benchmark::State &state)
{
    OpenAndClose(state, bench::MixedUtf8File(), true);
}
BENCHMARK(BM_OpenLargeUtf8File)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OpenMinifiedHtml(benchmark::State &state)
{
    OpenAndClose(state, bench::MinifiedHtmlFile());
}
BENCHMARK(BM_OpenMinifiedHtml)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OpenGigabyte(benchmark::State &state)
{
    OpenAndClose(state, bench::GigabyteProseFile());
}
BENCHMARK(BM_OpenGigabyte)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SaveLargeFile(benchmark::State &state)
{
    documents::frmChild *window = Session::Get().OpenUntilPainted(state, bench::LargeProseFile());
    if (!window)
        return;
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
