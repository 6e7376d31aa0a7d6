// Large documents in the real editor: opening until painted, the memory it then holds, a
// keystroke at the end, saving, the word-wrapped jump to the end, a minified HTML file of one
// line, and the start-up of a fresh editor.
#include "LargeFiles.h"
#include "Painting.h"
#include "Session.h"

#include "documents/DocumentFiles.h"
#include "documents/frmChild.h"
#include "platform/DocumentTextBox.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

using bench::Session;

QString LargeProseFile()
{
    return bench::ScratchFile("prose.txt",
                              bench::ProseLines(bench::kMillionLines, bench::kLineBytes));
}

QString MinifiedHtmlFile()
{
    return bench::ScratchFile("minified.html", bench::MinifiedHtml(10'000'000));
}

double Seconds(const QElapsedTimer &timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

// Opens path in a new document window until it is painted; the seconds it took, or a negative
// value after reporting the trouble to state.
double OpenUntilPainted(benchmark::State &state, const QString &path, documents::frmChild **opened)
{
    QElapsedTimer timer;
    timer.start();
    documents::frmChild *window = Session::Get().Open(path);
    if (!window || !bench::WaitUntilPainted(*window->txtEdit().viewport())) {
        state.SkipWithError(qPrintable("not opened: " + Session::Get().Trouble()));
        return -1.0;
    }
    *opened = window;
    return Seconds(timer);
}

// The resident memory of a fresh editor that has opened the large document, as the counter MB.
// Registered first: the CSV report takes its columns from the first benchmark.
void BM_ResidentAfterOpen(benchmark::State &state)
{
    const QString path = LargeProseFile();
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {"--resident-child", path});
        child.waitForFinished(120'000);
        bool ok = false;
        const double megabytes = child.readAllStandardOutput().trimmed().toDouble(&ok);
        if (!ok || child.exitCode() != 0) {
            state.SkipWithError("the editor did not open the file");
            break;
        }
        state.SetIterationTime(1.0);
        state.counters["MB"] = megabytes;
    }
}
BENCHMARK(BM_ResidentAfterOpen)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// Each iteration opens path in a new window until painted, then closes it.
void OpenAndClose(benchmark::State &state, const QString &path)
{
    for (auto _ : state) {
        documents::frmChild *window = nullptr;
        const double seconds = OpenUntilPainted(state, path, &window);
        if (seconds < 0)
            break;
        state.SetIterationTime(seconds);
        Session::Get().Close(window);
    }
}

void BM_OpenLargeFile(benchmark::State &state)
{
    OpenAndClose(state, LargeProseFile());
}
BENCHMARK(BM_OpenLargeFile)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OpenMinifiedHtml(benchmark::State &state)
{
    OpenAndClose(state, MinifiedHtmlFile());
}
BENCHMARK(BM_OpenMinifiedHtml)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Ctrl+End, as the user presses it, until the end is painted.
double JumpToEnd(platform::DocumentTextBox &box)
{
    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(&box, Qt::Key_End, Qt::ControlModifier);
    bench::WaitUntilPainted(*box.viewport());
    return Seconds(timer);
}

void BM_WrapJumpToEnd(benchmark::State &state)
{
    const QString path = LargeProseFile();
    for (auto _ : state) {
        documents::frmChild *window = nullptr;
        if (OpenUntilPainted(state, path, &window) < 0)
            break;
        state.SetIterationTime(JumpToEnd(window->txtEdit()));
        Session::Get().Close(window);
    }
}
BENCHMARK(BM_WrapJumpToEnd)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The median of 200 keystrokes at the end of the large document, each until painted.
void BM_KeystrokeAtEnd(benchmark::State &state)
{
    const QString path = LargeProseFile();
    for (auto _ : state) {
        documents::frmChild *window = nullptr;
        if (OpenUntilPainted(state, path, &window) < 0)
            break;
        platform::DocumentTextBox &box = window->txtEdit();
        JumpToEnd(box);
        std::vector<double> keystrokes;
        for (int i = 0; i < 200; ++i) {
            QElapsedTimer timer;
            timer.start();
            QTest::keyClick(&box, Qt::Key_X);
            bench::WaitUntilPainted(*box.viewport());
            keystrokes.push_back(Seconds(timer));
        }
        std::nth_element(keystrokes.begin(), keystrokes.begin() + 100, keystrokes.end());
        state.SetIterationTime(keystrokes[100]);
        Session::Get().Close(window);
    }
}
BENCHMARK(BM_KeystrokeAtEnd)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SaveLargeFile(benchmark::State &state)
{
    documents::frmChild *window = nullptr;
    if (OpenUntilPainted(state, LargeProseFile(), &window) < 0)
        return;
    const QString target = bench::ScratchFile("saved.txt", "");
    window->SetCaption(target);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        if (documents::SaveDocument(*window) != documents::SaveOutcome::Saved) {
            state.SkipWithError(qPrintable("not saved: " + Session::Get().Trouble()));
            break;
        }
        state.SetIterationTime(Seconds(timer));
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
        QElapsedTimer timer;
        timer.start();
        child.start(QCoreApplication::applicationFilePath(), {"--start-up-child"});
        const bool shown
            = child.waitForReadyRead(60'000) && child.readAllStandardOutput().startsWith("shown");
        const double seconds = Seconds(timer);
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
