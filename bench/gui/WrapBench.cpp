// Word wrap on 1,000,000 lines in the window's own width: Ctrl+End right after the open, and a
// new width, each until the box has painted what it leads to.
#include "LargeFiles.h"
#include "Painting.h"
#include "Session.h"
#include "Settling.h"

#include "documents/frmChild.h"
#include "platform/DocumentTextBox.h"

#include <QTest>
#include <benchmark/benchmark.h>

namespace {

using bench::Session;
using bench::Stopwatch;

void BM_WrapJumpToEnd(benchmark::State &state)
{
    const QString path = bench::LargeProseFile();
    for (auto _ : state) {
        documents::frmChild *window = Session::Get().OpenUntilPainted(path);
        if (!window) {
            bench::SkipNotOpened(state);
            break;
        }
        platform::DocumentTextBox &box = window->txtEdit();
        const Stopwatch watch;
        QTest::keyClick(&box, Qt::Key_End, Qt::ControlModifier);
        bench::WaitUntilPainted(*box.viewport());
        state.SetIterationTime(watch.Seconds());
        Session::Get().Close(window);
    }
}
BENCHMARK(BM_WrapJumpToEnd)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The window grows by a fifth of its width, as a drag of its border would leave it; the time
// runs until the last paint before the box falls quiet, so a re-wrap done in steps counts whole.
void BM_Rewrap(benchmark::State &state)
{
    const QString path = bench::LargeProseFile();
    for (auto _ : state) {
        documents::frmChild *window = Session::Get().OpenUntilPainted(path);
        if (!window) {
            bench::SkipNotOpened(state);
            break;
        }
        // What the open left to do is not the re-wrap's.
        bench::WaitUntilQuiet(
            *window, Stopwatch(), std::chrono::milliseconds(200), std::chrono::seconds(120));
        const Stopwatch watch;
        window->resize(window->width() + window->width() / 5, window->height());
        const bench::Settled settled = bench::WaitUntilQuiet(*window->txtEdit().viewport(),
                                                             watch,
                                                             std::chrono::milliseconds(50),
                                                             std::chrono::seconds(120));
        if (!settled.quiet || settled.lastPaintSeconds == 0) {
            state.SkipWithError("the box never painted the new width and fell quiet");
            break;
        }
        state.SetIterationTime(settled.lastPaintSeconds);
        Session::Get().Close(window);
    }
}
BENCHMARK(BM_Rewrap)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
