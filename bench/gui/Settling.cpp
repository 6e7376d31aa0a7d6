// The quiet window is measured between ticks of a timer of its own, so the wait costs the
// process nothing but the ticks; CPU time is the kernel's own account, so work on other threads
// counts too.
#include "Settling.h"

#include "Painting.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <ctime>

namespace bench {

double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The CPU reading is taken before the wall clock starts, so the two starting points differ by a
// few instructions.
Stopwatch::Stopwatch()
    : m_cpuStart(ProcessCpuSeconds())
{
    m_wall.start();
}

double Stopwatch::Seconds() const
{
    return static_cast<double>(m_wall.nsecsElapsed()) / 1e9;
}

double Stopwatch::CpuSeconds() const
{
    return ProcessCpuSeconds() - m_cpuStart;
}

Settled WaitUntilQuiet(const std::vector<QWidget *> &widgets,
                       const Stopwatch &since,
                       std::chrono::milliseconds window,
                       std::chrono::seconds limit,
                       const std::function<bool()> &done)
{
    const double windowSeconds = std::chrono::duration<double>(window).count();
    const double limitSeconds = std::chrono::duration<double>(limit).count();
    const PaintWatch paints(widgets);
    int paintsSeen = 0;
    Settled settled;
    // Taken from the caller's stopwatch, so CPU time spent between its start and this call stays
    // in the result.
    double windowStartCpu = since.CpuSeconds();
    double lastPaint = 0;
    // An empty function means there is no condition to wait for, and doneSeconds then stays 0.
    bool isDone = !done;
    bool ticked = false;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ticked = true; });
    tick.start(window);
    while (!settled.quiet && since.Seconds() < limitSeconds) {
        // Sleeps until an event arrives; the tick wakes it at least once a window, so the limit is
        // still checked when nothing else happens.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (paints.Paints() != paintsSeen) {
            paintsSeen = paints.Paints();
            lastPaint = since.Seconds();
        }
        if (!isDone && done()) {
            isDone = true;
            settled.doneSeconds = since.Seconds();
        }
        if (!ticked)
            continue;
        ticked = false;
        const double cpu = since.CpuSeconds();
        // For a window of 200 ms the bound is 0.004 s of CPU time.
        if (isDone && cpu - windowStartCpu < 0.02 * windowSeconds) {
            settled.quiet = true;
            // The reading at the window's start leaves out what the quiet window itself used.
            settled.cpuSeconds = windowStartCpu;
            settled.lastPaintSeconds = lastPaint;
        }
        windowStartCpu = cpu;
    }
    // After a timeout cpuSeconds and lastPaintSeconds are still 0, though doneSeconds may be set.
    return settled;
}

} // namespace bench
