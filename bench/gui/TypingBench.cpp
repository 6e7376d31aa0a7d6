// A keystroke until painted, where typing is dear: at the end of 1,000,000 lines, and in the
// middle of a line of 10 MB.
#include "LargeFiles.h"
#include "Painting.h"
#include "Session.h"
#include "Settling.h"

#include "documents/frmChild.h"
#include "platform/DocumentTextBox.h"

#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

using bench::Session;
using bench::Stopwatch;

// Words and spaces, as typing goes, so the line keeps wrapping between words.
constexpr char kTyped[] = "the quick brown fox jumps over a lazy dog ";

// The median of up to 200 keystrokes, each until painted; at least 3, and no more once 10 s
// have gone by, so that a slow box still gives a figure.
double MedianKeystroke(platform::DocumentTextBox &box)
{
    // The first key brings the caret into view; its cost is not a keystroke's.
    QTest::keyClick(&box, 'x');
    bench::WaitUntilPainted(*box.viewport());
    const Stopwatch all;
    std::vector<double> keystrokes;
    while (keystrokes.size() < 200 && (keystrokes.size() < 3 || all.Seconds() < 10.0)) {
        const char key = kTyped[keystrokes.size() % (sizeof kTyped - 1)];
        const Stopwatch one;
        QTest::keyClick(&box, key);
        bench::WaitUntilPainted(*box.viewport());
        keystrokes.push_back(one.Seconds());
    }
    const auto middle = keystrokes.begin() + static_cast<std::ptrdiff_t>(keystrokes.size() / 2);
    std::nth_element(keystrokes.begin(), middle, keystrokes.end());
    return *middle;
}

// Each iteration opens path, puts the caret at the given fraction of the text and types; in
// the font named, once the text is wrapped in it, when one is named. A UTF-8 file must open as
// a UTF-8 document.
void TypeInto(benchmark::State &state,
              const QString &path,
              double fraction,
              const char *font = "",
              bool utf8 = false)
{
    for (auto _ : state) {
        documents::frmChild *window = Session::Get().OpenUntilPainted(state, path, utf8);
        if (!window)
            break;
        platform::DocumentTextBox &box = window->txtEdit();
        if (*font != '\0') {
            box.SetFontName(font);
            bench::WaitUntilQuiet({box.viewport()},
                                  Stopwatch(),
                                  std::chrono::milliseconds(200),
                                  std::chrono::seconds(60),
                                  [&box] { return box.Layout().IsComplete(); });
        }
        const auto at
            = static_cast<std::size_t>(static_cast<double>(box.Document().Length()) * fraction);
        box.Select(at, at); // in bytes: the document moves it onto a character's start
        state.SetIterationTime(MedianKeystroke(box));
        Session::Get().Close(window);
    }
}

void BM_KeystrokeAtEnd(benchmark::State &state)
{
    TypeInto(state, bench::LargeProseFile(), 1.0);
}
BENCHMARK(BM_KeystrokeAtEnd)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

void BM_KeystrokeInLongLine(benchmark::State &state)
{
    TypeInto(state, bench::MinifiedHtmlFile(), 0.5);
}
BENCHMARK(BM_KeystrokeInLongLine)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

// Base64 has no blank: every break after the key moves.
void BM_KeystrokeInDataUri(benchmark::State &state)
{
    TypeInto(state, bench::DataUriFile(), 0.5);
}
BENCHMARK(BM_KeystrokeInDataUri)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

void BM_KeystrokeInDataUriProportional(benchmark::State &state)
{
    TypeInto(state, bench::DataUriFile(), 0.5, bench::kProportionalFont);
}
BENCHMARK(BM_KeystrokeInDataUriProportional)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);

void BM_Utf8KeystrokeAtEnd(benchmark::State &state)
{
    TypeInto(state, bench::MixedUtf8File(), 1.0, "", true);
}
BENCHMARK(BM_Utf8KeystrokeAtEnd)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

void BM_Utf8KeystrokeInLongLine(benchmark::State &state)
{
    TypeInto(state, bench::MixedUtf8LineFile(), 0.5, "", true);
}
BENCHMARK(BM_Utf8KeystrokeInLongLine)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);

} // namespace
