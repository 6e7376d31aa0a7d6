// What keeping unsaved changes costs while typing: keystrokes at the end of the 50 MB file while
// its snapshots are taken and written (the median of at least 200, going on until two snapshots
// are on disk), and the longest pause a snapshot of it makes on the event loop's thread.
#include "LargeFiles.h"
#include "Painting.h"
#include "Settling.h"

#include "ManualClock.h"
#include "ScriptedWindowSystem.h"
#include "documents/DocumentFiles.h"
#include "documents/RecoveryKeeper.h"
#include "documents/Workspace.h"
#include "documents/frmChild.h"
#include "platform/DocumentTextBox.h"
#include "shell/mdiParent.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <unistd.h>
#include <vector>

namespace {

using bench::Stopwatch;
using namespace std::chrono_literals;

// The real timers, with time running a hundred times faster: while the keystrokes go on, a
// snapshot of the whole file is due every 100 ms and its copying and writing overlap them.
class FastClock final : public documents::RecoveryClock
{
public:
    static constexpr int Speed = 100;
    FastClock() { m_timer.setSingleShot(true); }
    TimePoint Now() override
    {
        return m_start + (std::chrono::steady_clock::now() - m_start) * Speed;
    }
    void WakeIn(std::chrono::milliseconds delay, std::function<void()> tick) override
    {
        m_timer.disconnect();
        QObject::connect(&m_timer, &QTimer::timeout, [this, tick = std::move(tick)] {
            const Stopwatch one;
            tick();
            longestTick = std::max(longestTick, one.Seconds());
        });
        m_timer.start(delay / Speed);
    }
    void Cancel() override { m_timer.stop(); }

    double longestTick = 0; // seconds

private:
    TimePoint m_start = std::chrono::steady_clock::now();
    QTimer m_timer;
};

struct KeepingWindow
{
    explicit KeepingWindow(std::shared_ptr<documents::RecoveryClock> clock)
        : window(system, {}, documents::RecoverySetup{Root(), std::move(clock), Counted()})
    {
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
    }
    ~KeepingWindow()
    {
        for (documents::frmChild *document : window.Workspace().Documents())
            document->SetIsChanged(false);
        window.close();
    }
    documents::frmChild *Open()
    {
        documents::frmChild *document
            = documents::OpenFileInNewWindow(window.Workspace(), bench::LargeProseFile());
        if (document)
            bench::WaitUntilPainted(*document->txtEdit().viewport());
        return document;
    }

    QByteArray Root() const { return QFile::encodeName(state.path()); }
    // Each snapshot flushes its file and its folder.
    documents::DiskCalls Counted()
    {
        documents::DiskCalls calls;
        calls.fsync = [this](int fd) {
            ++flushes;
            return ::fsync(fd);
        };
        return calls;
    }

    QTemporaryDir state;
    std::atomic<int> flushes{0};
    testing_support::ScriptedWindowSystem system;
    shell::mdiParent window;
};

// Apart from the time the thread waited for a processor, which a busy machine adds.
double ThreadCpuSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Median(std::vector<double> values)
{
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

void BM_KeystrokeAtEndWithSnapshots(benchmark::State &state)
{
    for (auto _ : state) {
        const auto clock = std::make_shared<FastClock>();
        KeepingWindow keeping(clock);
        documents::frmChild *document = keeping.Open();
        if (!document) {
            state.SkipWithError("not opened");
            break;
        }
        platform::DocumentTextBox &box = document->txtEdit();
        box.Document().SetSelStart(box.Document().Length());
        QTest::keyClick(&box, 'x');
        bench::WaitUntilPainted(*box.viewport());
        // Until two snapshots are on disk: each flushes its file and its folder.
        std::vector<double> keystrokes;
        const Stopwatch all;
        while ((keystrokes.size() < 200 || keeping.flushes < 4) && all.Seconds() < 20.0) {
            const Stopwatch one;
            QTest::keyClick(&box, "the quick brown fox "[keystrokes.size() % 20]);
            bench::WaitUntilPainted(*box.viewport());
            keystrokes.push_back(one.Seconds());
        }
        state.SetIterationTime(Median(keystrokes));
        keeping.window.Keeper()->WaitForWrites();
        std::fprintf(
            stderr,
            "%d snapshots written during %zu keystrokes, longest keystroke %.3f ms, longest "
            "wake-up of the keeper %.3f ms\n",
            keeping.flushes / 2,
            keystrokes.size(),
            *std::max_element(keystrokes.begin(), keystrokes.end()) * 1000,
            clock->longestTick * 1000);
    }
}
BENCHMARK(BM_KeystrokeAtEndWithSnapshots)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);

// Each wake-up of the keeper is timed, from the one that starts the snapshot to the one that
// hands its last piece to the writer; the figure is the longest.
void BM_LongestSnapshotPause(benchmark::State &state)
{
    auto clock = std::make_shared<testing_support::ManualClock>();
    KeepingWindow keeping(clock);
    documents::frmChild *document = keeping.Open();
    if (!document) {
        state.SkipWithError("not opened");
        return;
    }
    for (auto _ : state) {
        document->txtEdit().Document().SetSelStart(document->txtEdit().Document().Length());
        document->txtEdit().Document().SetSelText("x");
        clock->now += documents::RecoveryKeeper::QuietDelay;
        double longest = 0;
        double longestCpu = 0;
        for (;;) {
            const Stopwatch one;
            const double cpu = ThreadCpuSeconds();
            if (!clock->Step())
                break;
            longest = std::max(longest, one.Seconds());
            longestCpu = std::max(longestCpu, ThreadCpuSeconds() - cpu);
        }
        state.SetIterationTime(longest);
        std::fprintf(stderr,
                     "longest step %.3f ms, of it on the thread's own CPU %.3f ms\n",
                     longest * 1000,
                     longestCpu * 1000);
        keeping.window.Keeper()->WaitForWrites();
    }
}
BENCHMARK(BM_LongestSnapshotPause)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

} // namespace
