// The step is the height of a document window's title bar, so every caption stays readable.
#include "documents/Cascade.h"

#include <QMdiArea>
#include <QStyle>

namespace documents {

Cascade::Cascade(const QMdiArea &area)
    : m_area(area.viewport()->size())
    , m_step(std::max(1, area.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &area)))
{}

QPoint Cascade::Next(QSize window)
{
    if (m_offset > 0
        && (m_offset + window.width() > m_area.width()
            || m_offset + window.height() > m_area.height()))
        m_offset = 0;
    const QPoint position(m_offset, m_offset);
    m_offset += m_step;
    return position;
}

} // namespace documents
