// The mouse in the document view: click, drag to select (scrolling at the edges), double-click a
// word, triple-click a line, Shift+click to extend, the X11 selection on the middle button, and
// dragging the selection to move or copy it.
#pragma once

#include <QBasicTimer>
#include <QObject>
#include <QPoint>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

class QMimeData;
class QMouseEvent;
class QString;
class QWidget;

namespace core {
class TextDocument;
}

namespace platform {

class TextViewMouse final : public QObject
{
public:
    // What the mouse reads of the view it works in and asks of it; the view implements it.
    class View
    {
    public:
        virtual const core::TextDocument &Document() const = 0;
        virtual QWidget &Viewport() const = 0;
        virtual int RowHeight() const = 0;
        // In viewport coordinates.
        virtual std::size_t PositionAt(QPoint point) const = 0;
        virtual void ScrollRows(long long rows) = 0;
        virtual void MoveCaret(std::size_t position, bool extend) = 0;
        virtual void Select(std::size_t anchor, std::size_t caret) = 0;
        virtual void SetGoalX(std::int64_t x) = 0;
        virtual void InsertUserText(const QString &text) = 0;
        virtual void DeleteSelection() = 0;
        virtual std::unique_ptr<QMimeData> SelectionDragData() const = 0;

    protected:
        ~View() = default;
    };

    // widget is the view's own, where its drags start.
    TextViewMouse(QWidget &widget, View &view);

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

    QWidget &m_widget;
    View &m_box;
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
