// A clock for the keeping of snapshots that moves only when told, so that tests and benchmarks
// see the 2 s and 10 s delays pass at once.
#pragma once

#include "documents/RecoveryClock.h"

#include <algorithm>
#include <optional>

namespace testing_support {

class ManualClock final : public documents::RecoveryClock
{
public:
    TimePoint Now() override { return now; }
    void WakeIn(std::chrono::milliseconds delay, std::function<void()> tick) override
    {
        wakeAt = now + delay;
        m_tick = std::move(tick);
    }
    void Cancel() override { wakeAt.reset(); }

    // Moves time on, running each wake-up that falls due on the way.
    void Advance(std::chrono::milliseconds by)
    {
        const TimePoint end = now + by;
        while (wakeAt && *wakeAt <= end) {
            now = std::max(now, *wakeAt);
            wakeAt.reset();
            const std::function<void()> tick = m_tick;
            tick();
        }
        now = end;
    }
    // Runs the one wake-up due now, if any; true when there was one.
    bool Step()
    {
        if (!wakeAt || *wakeAt > now)
            return false;
        wakeAt.reset();
        const std::function<void()> tick = m_tick;
        tick();
        return true;
    }

    TimePoint now{};
    std::optional<TimePoint> wakeAt;

private:
    std::function<void()> m_tick;
};

} // namespace testing_support
