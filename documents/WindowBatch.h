// The windows that Workspace::NewDocuments makes together, while it makes them: the area shows no
// scroll bars meanwhile, so each window added does not work them out again. Should the batch fail
// part-way (it ran out of memory), the windows made so far go again and the area gets its scroll
// bars back: nothing half-made, hidden or disabled stays behind.
#pragma once

#include <QMdiArea>
#include <QPointer>
#include <vector>

namespace documents {

class frmChild;

class WindowBatch final
{
public:
    explicit WindowBatch(QMdiArea &area);
    WindowBatch(const WindowBatch &) = delete;
    WindowBatch &operator=(const WindowBatch &) = delete;
    ~WindowBatch();

    // The batch owns window until Keep.
    void Add(frmChild &window);
    std::vector<frmChild *> Windows() const;
    // The area's scroll bars as they were, worked out once for all the windows.
    void RestoreScrollBars();
    // The batch is done: its windows stay.
    std::vector<frmChild *> Keep();

private:
    QMdiArea &m_area;
    const Qt::ScrollBarPolicy m_horizontal;
    const Qt::ScrollBarPolicy m_vertical;
    bool m_scrollBarsRestored = false;
    bool m_kept = false;
    std::vector<QPointer<frmChild>> m_windows;
};

} // namespace documents
