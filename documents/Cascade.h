// Positions for windows opened together: the first at a given start, each next one a title bar's
// height down and to the right of the one before, back at the top left corner of the area once
// the next would stand past its edge.
#pragma once

#include <QPoint>
#include <QSize>

class QMdiArea;

namespace documents {

class Cascade final
{
public:
    Cascade(const QMdiArea &area, QPoint start);

    // Where the next window of this size goes, in the area's viewport.
    QPoint Next(QSize window);

private:
    QSize m_area;
    int m_step;
    QPoint m_next;
};

} // namespace documents
