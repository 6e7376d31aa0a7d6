// What the buttons do, and the timer that keeps a selection growing while the mouse is held
// above or below the rows.
#include "platform/TextViewMouse.h"

#include "core/TextDocument.h"
#include "platform/MemoryGuard.h"
#include "platform/TextViewWords.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimerEvent>
#include <QWidget>
#include <new>

namespace platform {

namespace {
// At 50 ms the timer ticks up to 20 times a second, so a mouse just past the edge scrolls about 20
// rows a second.
constexpr int EdgeScrollMilliseconds = 50;
} // namespace

TextViewMouse::TextViewMouse(QWidget &widget, View &view)
    : m_widget(widget)
    , m_box(view)
{}

void TextViewMouse::Press(const QMouseEvent &event)
{
    const QPoint point = event.position().toPoint();
    const std::size_t position = m_box.PositionAt(point);
    if (event.button() == Qt::MiddleButton) {
        const QClipboard *clipboard = QApplication::clipboard();
        // Without a primary selection, as on platforms other than X11, a middle click leaves both
        // caret and text alone.
        if (!clipboard->supportsSelection())
            return;
        m_box.MoveCaret(position, false);
        m_box.InsertUserText(clipboard->text(QClipboard::Selection));
        return;
    }
    if (event.button() != Qt::LeftButton)
        return;
    const core::TextDocument &document = m_box.Document();
    const bool shift = (event.modifiers() & Qt::ShiftModifier) != 0;
    // Qt delivers the third press as an ordinary one, so it is recognised from what DoubleClick
    // recorded. With Shift held, the press extends the selection instead.
    if (!shift && IsTripleClick(event)) {
        SelectUnitAt(position, Unit::Lines);
        return;
    }
    m_doubleClicked = false;
    m_pressedAt = point;
    m_unit = Unit::Characters;
    // The end is exclusive: with 5 to 9 selected, a press at 8 may drag, one at 9 places the
    // caret. An empty selection never qualifies.
    m_mayDrag
        = !shift && position >= document.SelectionStart() && position < document.SelectionEnd();
    // The selection must survive the press until Move starts a drag or Release finds a plain
    // click.
    if (m_mayDrag)
        return;
    m_box.SetGoalX(-1);
    m_box.MoveCaret(position, shift);
    m_selecting = true;
}

void TextViewMouse::DoubleClick(const QMouseEvent &event)
{
    if (event.button() != Qt::LeftButton)
        return;
    m_doubleClicked = true;
    m_doubleClickedAt = event.position().toPoint();
    m_doubleClickTime = event.timestamp();
    SelectUnitAt(m_box.PositionAt(m_doubleClickedAt), Unit::Words);
}

// A press soon after a double-click, where it was, as the system counts a double-click.
bool TextViewMouse::IsTripleClick(const QMouseEvent &event) const
{
    return m_doubleClicked
           && event.timestamp() - m_doubleClickTime
                  <= static_cast<quint64>(QApplication::doubleClickInterval())
           && (event.position().toPoint() - m_doubleClickedAt).manhattanLength()
                  < QApplication::startDragDistance();
}

void TextViewMouse::SelectUnitAt(std::size_t position, Unit unit)
{
    // Set before the call to UnitAt, which reads it to choose between word and line.
    m_unit = unit;
    const auto [start, end] = UnitAt(position);
    m_box.Select(start, end);
    m_unitAnchorStart = start;
    m_unitAnchorEnd = end;
    m_selecting = true;
    m_mayDrag = false;
}

// The word, or the whole line with its break, that holds position.
std::pair<std::size_t, std::size_t> TextViewMouse::UnitAt(std::size_t position) const
{
    const core::TextDocument &document = m_box.Document();
    if (m_unit != Unit::Lines)
        return WordAt(document, position);
    const std::size_t line = document.LineOf(position);
    const std::size_t end
        = line + 1 < document.LineCount() ? document.LineStart(line + 1) : document.Length();
    return {document.LineStart(line), end};
}

void TextViewMouse::Move(const QMouseEvent &event)
{
    const QPoint point = event.position().toPoint();
    if (m_mayDrag && (event.buttons() & Qt::LeftButton) != 0) {
        if ((point - m_pressedAt).manhattanLength() >= QApplication::startDragDistance())
            StartDrag();
        return;
    }
    if (!m_selecting || (event.buttons() & Qt::LeftButton) == 0)
        return;
    // A mouse held still sends no moves, so the timer extends to this point.
    m_lastPoint = point;
    ExtendTo(point);
    const bool outside = point.y() < 0 || point.y() >= m_box.Viewport().height();
    // Restarting a running timer on each move would keep putting off its next tick.
    if (outside && !m_edgeScroll.isActive())
        m_edgeScroll.start(EdgeScrollMilliseconds, this);
    else if (!outside)
        m_edgeScroll.stop();
}

void TextViewMouse::Release(const QMouseEvent &event)
{
    if (event.button() != Qt::LeftButton)
        return;
    m_edgeScroll.stop();
    if (m_mayDrag) {
        // A click in the selection that did not become a drag.
        m_mayDrag = false;
        m_box.MoveCaret(m_box.PositionAt(event.position().toPoint()), false);
        return;
    }
    m_selecting = false;
}

void TextViewMouse::ExtendTo(QPoint point)
{
    const std::size_t position = m_box.PositionAt(point);
    if (m_unit == Unit::Characters) {
        m_box.MoveCaret(position, true);
        return;
    }
    // A double- or triple-click's drag grows by whole words or lines, keeping the first one.
    const auto [start, end] = UnitAt(position);
    // Going backwards, the anchor moves to the first unit's end so that unit stays selected. With
    // 10 to 15 clicked first, reaching the word 4 to 8 selects from 15 back to 4; reaching 20 to
    // 24 selects 10 to 24.
    if (position < m_unitAnchorStart)
        m_box.Select(m_unitAnchorEnd, start);
    else
        m_box.Select(m_unitAnchorStart, std::max(end, m_unitAnchorEnd));
}

void TextViewMouse::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_edgeScroll.timerId())
        return;
    CatchOutOfMemory([this] {
        const int height = m_box.Viewport().height();
        // Negative above, positive below. With height 200 and rows of 20, y = -45 gives -2 - 1 =
        // -3 rows, and y = 200 gives 0 + 1 = 1.
        const int beyond = m_lastPoint.y() < 0 ? m_lastPoint.y() : m_lastPoint.y() - height + 1;
        // Farther from the edge, faster.
        const long long rows = beyond / std::max(1, m_box.RowHeight()) + (beyond < 0 ? -1 : 1);
        m_box.ScrollRows(rows);
        // The scroll put other text under the unmoved mouse, so the position is looked up again.
        ExtendTo(m_lastPoint);
    });
}

void TextViewMouse::StartDrag()
{
    m_mayDrag = false;
    const core::TextDocument &document = m_box.Document();
    // Noted before the drag, because the selection may change while it runs.
    const std::size_t start = document.SelectionStart();
    const std::size_t length = document.SelectionEnd() - start;
    auto *drag = new QDrag(&m_widget);
    try {
        // The drag takes ownership of the data.
        drag->setMimeData(m_box.SelectionDragData().release());
    } catch (const std::bad_alloc &) {
        // Too large to hand over: no drag, and the text stays.
        delete drag;
        QApplication::beep();
        return;
    }
    // Cleared before exec, which returns only when the drag is over; DroppedInside may set it
    // meanwhile.
    m_droppedInside = false;
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    // Moved to another program: the text leaves the box.
    if (action == Qt::MoveAction && !m_droppedInside && document.SelectionStart() == start
        && document.SelectionEnd() == start + length)
        m_box.DeleteSelection();
}

} // namespace platform
