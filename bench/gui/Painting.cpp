// A paint counts when the widget's paint event has been handled; the event loop is spun without
// sleeping, so the time measured is the time the work takes.
#include "Painting.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QWidget>

namespace bench {

PaintWatch::PaintWatch(std::vector<QWidget *> widgets)
    : m_widgets(std::move(widgets))
{
    for (QWidget *widget : m_widgets)
        widget->installEventFilter(this);
}

PaintWatch::~PaintWatch()
{
    for (QWidget *widget : m_widgets)
        widget->removeEventFilter(this);
}

bool PaintWatch::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::Paint)
        ++m_paints;
    return false;
}

bool WaitUntilPainted(QWidget &widget)
{
    const PaintWatch watch({&widget});
    QElapsedTimer waited;
    waited.start();
    while (watch.Paints() == 0 && waited.elapsed() < 60'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    return watch.Paints() > 0;
}

double ResidentMegabytes()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0.0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() * 1024.0 / 1e6;
    }
    return 0.0;
}

} // namespace bench
