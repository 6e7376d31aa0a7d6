// Undoing a batch deletes its windows: each is empty and unchanged, so nothing is lost, and the
// area forgets a window as it is deleted.
#include "documents/WindowBatch.h"

#include "documents/frmChild.h"

namespace documents {

WindowBatch::WindowBatch(QMdiArea &area)
    : m_area(area)
    , m_horizontal(area.horizontalScrollBarPolicy())
    , m_vertical(area.verticalScrollBarPolicy())
{
    m_area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

WindowBatch::~WindowBatch()
{
    if (!m_kept) {
        for (const QPointer<frmChild> &window : m_windows)
            delete window.data();
    }
    RestoreScrollBars();
}

void WindowBatch::Add(frmChild &window)
{
    m_windows.emplace_back(&window);
}

std::vector<frmChild *> WindowBatch::Windows() const
{
    std::vector<frmChild *> windows;
    windows.reserve(m_windows.size());
    for (const QPointer<frmChild> &window : m_windows)
        windows.push_back(window.data());
    return windows;
}

void WindowBatch::RestoreScrollBars()
{
    if (m_scrollBarsRestored)
        return;
    m_scrollBarsRestored = true;
    m_area.setHorizontalScrollBarPolicy(m_horizontal);
    m_area.setVerticalScrollBarPolicy(m_vertical);
}

std::vector<frmChild *> WindowBatch::Keep()
{
    m_kept = true;
    return Windows();
}

} // namespace documents
