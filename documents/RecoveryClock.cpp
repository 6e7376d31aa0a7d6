// The event loop's timer behind the recovery clock.
#include "documents/RecoveryClock.h"

namespace documents {

QtRecoveryClock::QtRecoveryClock()
{
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        if (m_tick)
            m_tick();
    });
}

void QtRecoveryClock::WakeIn(std::chrono::milliseconds delay, std::function<void()> tick)
{
    m_tick = std::move(tick);
    m_timer.start(delay);
}

} // namespace documents
