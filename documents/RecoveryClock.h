// The time and the wake-ups that the keeping of snapshots runs on, apart so that tests can move
// time on by hand instead of waiting for it.
#pragma once

#include <QTimer>
#include <chrono>
#include <functional>

namespace documents {

class RecoveryClock
{
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    virtual ~RecoveryClock() = default;

    virtual TimePoint Now() = 0;
    // tick is to run once, delay from now; a later call replaces the one before, and Cancel
    // drops it.
    virtual void WakeIn(std::chrono::milliseconds delay, std::function<void()> tick) = 0;
    virtual void Cancel() = 0;
};

// The steady clock and a single-shot timer of the event loop.
class QtRecoveryClock final : public RecoveryClock
{
public:
    QtRecoveryClock();
    TimePoint Now() override { return std::chrono::steady_clock::now(); }
    void WakeIn(std::chrono::milliseconds delay, std::function<void()> tick) override;
    void Cancel() override { m_timer.stop(); }

private:
    QTimer m_timer;
    std::function<void()> m_tick;
};

} // namespace documents
