// The mouse in the document view: click, drag to select (scrolling at the edges), double-click a
// word, Shift+click to extend, the X11 selection on the middle button, and dragging the
// selection to move or copy it.
#pragma once

#include <QBasicTimer>
#include <QObject>
#include <QPoint>
#include <cstddef>

class QMouseEvent;

namespace platform {

class DocumentTextBox;

class TextViewMouse final : public QObject
{
public:
    explicit TextViewMouse(DocumentTextBox &box);

    void Press(const QMouseEvent &event);
    void Move(const QMouseEvent &event);
    void Release(const QMouseEvent &event);
    void DoubleClick(const QMouseEvent &event);
    // The drop of the box's own drag happened in the box, which has moved or copied the text.
    void DroppedInside() { m_droppedInside = true; }

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void ExtendTo(QPoint point);
    void StartDrag();

    DocumentTextBox &m_box;
    QBasicTimer m_edgeScroll;
    QPoint m_pressedAt;
    QPoint m_lastPoint;
    bool m_selecting = false;
    bool m_byWords = false;
    bool m_mayDrag = false; // pressed inside the selection: a drag moves it, a click puts the caret
    bool m_droppedInside = false;
    std::size_t m_wordAnchorStart = 0;
    std::size_t m_wordAnchorEnd = 0;
};

} // namespace platform
