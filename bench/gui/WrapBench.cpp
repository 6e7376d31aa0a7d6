// Word wrap on 1,000,000 lines in the window's own width: Ctrl+End right after the open, and a
// new width, each until the box has painted what it leads to.
#include "LargeFiles.h"
#include "Painting.h"
#include "Session.h"
#include "Settling.h"

#include "documents/frmChild.h"
#include "platform/DocumentTextBox.h"

#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

using bench::Session;
using bench::Stopwatch;

// In the proportional font, the font is changed right after the open: every line waits for
// re-wrapping again, as right after an open.
void JumpToEnd(benchmark::State &state, const QString &path, bool utf8, const char *font = "")
{
    for (auto _ : state) {
        documents::frmChild *window = Session::Get().OpenUntilPainted(state, path, utf8);
        if (!window)
            break;
        platform::DocumentTextBox &box = window->txtEdit();
        if (*font != '\0') {
            box.SetFontName(font);
            bench::WaitUntilPainted(*box.viewport());
        }
        const Stopwatch watch;
        QTest::keyClick(&box, Qt::Key_End, Qt::ControlModifier);
        bench::WaitUntilPainted(*box.viewport());
        state.SetIterationTime(watch.Seconds());
        Session::Get().Close(window);
    }
}

void BM_WrapJumpToEnd(benchmark::State &state)
{
    JumpToEnd(state, bench::LargeProseFile(), false);
}
BENCHMARK(BM_WrapJumpToEnd)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_WrapJumpToEndProportional(benchmark::State &state)
{
    JumpToEnd(state, bench::LargeProseFile(), false, bench::kProportionalFont);
}
BENCHMARK(BM_WrapJumpToEndProportional)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_Utf8WrapJumpToEnd(benchmark::State &state)
{
    JumpToEnd(state, bench::MixedUtf8File(), true);
}
BENCHMARK(BM_Utf8WrapJumpToEnd)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The window grows by a fifth of its width, as a drag of its border would leave it; the time
// runs until the whole text is wrapped again and the last paint of the text or the scroll bar
// is done, so a re-wrap in steps or in the background counts whole.
void Rewrap(benchmark::State &state, const QString &path, bool utf8, const char *font = "")
{
    for (auto _ : state) {
        documents::frmChild *window = Session::Get().OpenUntilPainted(state, path, utf8);
        if (!window)
            break;
        if (*font != '\0')
            window->txtEdit().SetFontName(font);
        // What the open left to do is not the re-wrap's.
        bench::WaitUntilQuiet(
            {window}, Stopwatch(), std::chrono::milliseconds(200), std::chrono::seconds(120));
        const Stopwatch watch;
        window->resize(window->width() + window->width() / 5, window->height());
        platform::DocumentTextBox &box = window->txtEdit();
        // The scroll bar shows the new count of rows once the whole text is wrapped again.
        const bench::Settled settled
            = bench::WaitUntilQuiet({box.viewport(), box.verticalScrollBar()},
                                    watch,
                                    std::chrono::milliseconds(50),
                                    std::chrono::seconds(120),
                                    [&box] { return box.Layout().IsComplete(); });
        if (!settled.quiet || settled.lastPaintSeconds == 0) {
            state.SkipWithError("the box never wrapped and painted the new width");
            break;
        }
        state.SetIterationTime(std::max(settled.lastPaintSeconds, settled.doneSeconds));
        Session::Get().Close(window);
    }
}

void BM_Rewrap(benchmark::State &state)
{
    Rewrap(state, bench::LargeProseFile(), false);
}
BENCHMARK(BM_Rewrap)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RewrapProportional(benchmark::State &state)
{
    Rewrap(state, bench::LargeProseFile(), false, bench::kProportionalFont);
}
BENCHMARK(BM_RewrapProportional)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Utf8Rewrap(benchmark::State &state)
{
    Rewrap(state, bench::MixedUtf8File(), true);
}
BENCHMARK(BM_Utf8Rewrap)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
