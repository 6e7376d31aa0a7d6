// The step is the height of a document window's title bar, so every caption stays readable.
#include "documents/Cascade.h"

#include <QMdiArea>
#include <QStyle>

namespace documents {

Cascade::Cascade(const QMdiArea &area, QPoint start)
    : m_area(area.viewport()->size())
    , m_step(std::max(1, area.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &area)))
    , m_next(start)
{}

QPoint Cascade::Next(QSize window)
{
    if (m_next != QPoint(0, 0)
        && (m_next.x() + window.width() > m_area.width()
            || m_next.y() + window.height() > m_area.height()))
        m_next = QPoint(0, 0);
    const QPoint position = m_next;
    m_next += QPoint(m_step, m_step);
    return position;
}

} // namespace documents
