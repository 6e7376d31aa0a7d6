// The message waits until the failed event is over: a handler that failed while painting must
// not open a modal box inside the paint, and failures close together give one message.
#include "platform/GuardedApplication.h"

#include "platform/MemoryGuard.h"
#include "platform/WindowSystem.h"

#include <QEvent>
#include <QTimer>
#include <QTimerEvent>
#include <QWidget>
#include <new>

namespace platform {

GuardedApplication::GuardedApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{}

void GuardedApplication::SetWindowSystem(WindowSystem *system)
{
    m_system = system;
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    if (!m_system)
        return QApplication::notify(receiver, event);
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc &) {
        // A window whose close ran out of memory, in the save its prompt asked for say, stays
        // open with its document.
        if (event->type() == QEvent::Close)
            event->ignore();
        // The handler runs inside destructors and Qt's own event delivery, where a second
        // exception would end the program: what cannot be done for lack of memory is left.
        try {
            StopRepeating(receiver, event);
        } catch (const std::bad_alloc &) {
        }
        ReportOutOfMemory();
        return false;
    }
}

void GuardedApplication::ReportOutOfMemory() noexcept
{
    if (!m_system)
        return;
    try {
        ReportLater();
    } catch (const std::bad_alloc &) {
        // Not even the queued message fits: the failed work has stopped all the same.
    }
}

// Work that comes back by itself, a paint or a timer (the text box lays out long lines in idle
// time), would fail again at once and for ever: it stops, and the rest of the program (saving
// the other documents, say) stays usable.
void GuardedApplication::StopRepeating(QObject *receiver, QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        if (auto *widget = qobject_cast<QWidget *>(receiver))
            widget->setUpdatesEnabled(false);
    } else if (event->type() == QEvent::Timer) {
        if (auto *timer = qobject_cast<QTimer *>(receiver))
            timer->stop();
        else
            receiver->killTimer(static_cast<QTimerEvent *>(event)->timerId());
    }
}

void GuardedApplication::ReportLater()
{
    if (m_reportPending)
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_reportPending = false;
            if (!m_system)
                return;
            try {
                m_system->MessageBox(activeWindow(),
                                     NotEnoughMemoryText(QStringLiteral("finish the last action")),
                                     QStringLiteral("Tavelin"),
                                     ExclamationOk);
            } catch (const std::bad_alloc &) {
                // The work has stopped; the message does not fit either.
            }
        },
        Qt::QueuedConnection);
    // Only once it is queued: a message that could not be queued is tried at the next failure.
    m_reportPending = true;
}

} // namespace platform
