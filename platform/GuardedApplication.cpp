// The message waits until the failed event is over: a handler that failed while painting must
// not open a modal box inside the paint, and failures in a row give one message.
#include "platform/GuardedApplication.h"

#include "platform/MemoryGuard.h"
#include "platform/WindowSystem.h"

#include <QEvent>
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
        ReportLater();
        return false;
    }
}

void GuardedApplication::ReportLater()
{
    if (m_reportPending)
        return;
    m_reportPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_system)
                m_system->MessageBox(activeWindow(),
                                     NotEnoughMemoryText(QStringLiteral("finish the last action")),
                                     QStringLiteral("Tavelin"),
                                     ExclamationOk);
            m_reportPending = false;
        },
        Qt::QueuedConnection);
}

} // namespace platform
