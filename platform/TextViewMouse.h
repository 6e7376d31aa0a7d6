// The mouse in the document view: click, drag to select (scrolling at the edges), double-click a
// word, triple-click a line, Shift+click to extend, the X11 selection on the middle button, and
// dragging the selection to move or copy it.
#pragma once

#include <QBasicTimer>
#include <QObject>
#include <QPoint>
#include <cstddef>
#include <utility>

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
    // What a drag that began with a double- or triple-click grows by.
    enum class Unit { Characters, Words, Lines };

    bool IsTripleClick(const QMouseEvent &event) const;
    void SelectUnitAt(std::size_t position, Unit unit);
    std::pair<std::size_t, std::size_t> UnitAt(std::size_t position) const;
    void ExtendTo(QPoint point);
    void StartDrag();

    DocumentTextBox &m_box;
    QBasicTimer m_edgeScroll;
    QPoint m_pressedAt;
    QPoint m_lastPoint;
    bool m_selecting = false;
    Unit m_unit = Unit::Characters;
    bool m_mayDrag = false; // pressed inside the selection: a drag moves it, a click puts the caret
    bool m_droppedInside = false;
    std::size_t m_unitAnchorStart = 0; // the word or line first clicked
    std::size_t m_unitAnchorEnd = 0;
    QPoint m_doubleClickedAt;
    quint64 m_doubleClickTime = 0;
    bool m_doubleClicked = false;
};

} // namespace platform
