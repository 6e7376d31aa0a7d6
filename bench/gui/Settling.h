// Waiting until the program has nothing left to do, and what it spent until then: wall time to
// the last paint and CPU time of the whole process (every thread), from one starting point.
#pragma once

#include <QElapsedTimer>
#include <chrono>
#include <functional>
#include <vector>

class QWidget;

namespace bench {

// Wall and process CPU time from construction on.
class Stopwatch
{
public:
    Stopwatch();
    double Seconds() const;
    double CpuSeconds() const;

private:
    QElapsedTimer m_wall;
    double m_cpuStart;
};

// The CPU time of this process so far, all threads together.
double ProcessCpuSeconds();

struct Settled
{
    bool quiet = false;          // false: still busy when the limit passed
    double lastPaintSeconds = 0; // from the stopwatch's start to the end of the last paint
    double doneSeconds = 0;      // from the stopwatch's start to the first turn done was true
    double cpuSeconds = 0;       // from the stopwatch's start to the start of the quiet window
};

// Runs the event loop until a whole window of the given length passes in which the process
// uses under 2 % of one core (a blinking caret is not work). The last paint is that of any of
// the widgets; one inside that window still counts, so the figure is never too small, and a
// caret blink in it can make it one window too large. With done given, no window counts as
// quiet before done() is true: work that leaves the process idle between its steps still ends.
Settled WaitUntilQuiet(const std::vector<QWidget *> &widgets,
                       const Stopwatch &since,
                       std::chrono::milliseconds window,
                       std::chrono::seconds limit,
                       const std::function<bool()> &done = {});

} // namespace bench
