// Positions for windows opened together: each one a title bar's height down and to the right of
// the one before, back at the top left corner once the next would stand past the area's edge.
#pragma once

#include <QPoint>
#include <QSize>

class QMdiArea;

namespace documents {

class Cascade final
{
public:
    explicit Cascade(const QMdiArea &area);

    // Where the next window of this size goes, in the area's viewport.
    QPoint Next(QSize window);

private:
    QSize m_area;
    int m_step;
    int m_offset = 0;
};

} // namespace documents
