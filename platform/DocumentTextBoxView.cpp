// The document text box as a view: which rows show, what a change repaints, scrolling, the caret
// and its blinking. Nothing here costs more than the rows on screen: every lookup in the layout
// is logarithmic, and only rows that changed are painted again.
#include "platform/DocumentTextBox.h"

#include "core/Columns.h"
#include "platform/DocumentTextBoxAccessible.h"
#include "platform/MemoryGuard.h"
#include "platform/QtText.h"
#include "platform/TextViewPainter.h"

#include <QApplication>
#include <QInputMethod>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <cmath>

namespace platform {

namespace {
// Room left of the text for the caret at the start of a row.
constexpr int Margin = 2;
constexpr int TabColumns = static_cast<int>(core::TabColumns);
// How long the rest of a line waits after an edit before idle time re-wraps it.
constexpr int TailWrapDelayMs = 5;
// How far the gap moves toward the caret in one step of idle time: a tenth of a millisecond.
constexpr std::size_t GapStepBytes = std::size_t{1} << 20;
} // namespace

// --- geometry ------------------------------------------------------------------------------

int DocumentTextBox::RowHeight() const
{
    return std::max(1, static_cast<int>(m_advances->lineHeight));
}

std::size_t DocumentTextBox::PageRows() const
{
    return static_cast<std::size_t>(std::max(1, viewport()->height() / RowHeight()));
}

std::size_t DocumentTextBox::TopRow() const
{
    return m_layout.VisualLineOf(std::min(m_topPosition, m_document.Length()));
}

std::size_t DocumentTextBox::CaretRow() const
{
    return m_layout.VisualLineOf(m_document.Caret());
}

std::int64_t DocumentTextBox::GoalX() const
{
    return m_goalX >= 0 ? m_goalX : m_layout.X(m_document.Caret());
}

QRect DocumentTextBox::CharacterRect(std::size_t position) const
{
    position = std::min(position, m_document.Length());
    const std::size_t row = m_layout.VisualLineOf(position);
    const std::int64_t x = m_layout.X(position);
    const std::size_t rowEnd = m_layout.VisualLineEnd(row);
    // The character's bytes, read one by one: finding the caret allocates nothing.
    unsigned char shown[4] = {' '};
    const std::size_t count = position < rowEnd ? std::min<std::size_t>(4, rowEnd - position) : 1;
    for (std::size_t i = 0; position < rowEnd && i < count; ++i)
        shown[i] = static_cast<unsigned char>(m_document.At(position + i));
    std::size_t length = 1;
    const std::int64_t advance = m_layout.AdvanceAt(shown, count, x, length);
    const double left = Margin + static_cast<double>(x) / core::WrapMetrics::kUnitsPerPixel;
    const double width = static_cast<double>(advance) / core::WrapMetrics::kUnitsPerPixel;
    const auto top = (static_cast<long long>(row) - static_cast<long long>(TopRow())) * RowHeight();
    return QRectF(left, static_cast<double>(top), std::max(1.0, width), RowHeight())
        .toAlignedRect();
}

std::size_t DocumentTextBox::PositionAt(QPoint point) const
{
    const std::size_t count = m_layout.VisualLineCount();
    const int height = RowHeight();
    const long long offset
        = point.y() >= 0 ? point.y() / height : (point.y() - height + 1) / height;
    const long long row = std::clamp(
        static_cast<long long>(TopRow()) + offset, 0LL, static_cast<long long>(count) - 1);
    const std::int64_t x = std::max(0, point.x() - Margin)
                           * static_cast<std::int64_t>(core::WrapMetrics::kUnitsPerPixel);
    return m_layout.PositionAt(static_cast<std::size_t>(row), x);
}

QString DocumentTextBox::ShownText(std::size_t start, std::size_t length) const
{
    std::string scratch;
    return ToQString(m_document.Piece(start, length, scratch), m_document.Encoding());
}

QRectF DocumentTextBox::CaretRect() const
{
    const QRect cell = CharacterRect(m_document.Caret());
    if (m_overwriting)
        return QRectF(cell.left(), cell.bottom() - 1, cell.width(), 2);
    return QRectF(cell.left(), cell.top(), 1, cell.height());
}

// --- scrolling -----------------------------------------------------------------------------

bool DocumentTextBox::WrapVisibleRows()
{
    if (m_layout.IsComplete())
        return false;
    const bool wrapped = m_layout.WrapRows(m_topPosition, PageRows());
    QueueBackgroundWrapping();
    return wrapped;
}

void DocumentTextBox::QueueBackgroundWrapping()
{
    if (m_wrapQueued || m_layout.IsComplete())
        return;
    // The rest of a line after a key waits until the key is painted; typing on moves it anyway.
    QTimer::singleShot(m_layout.LinesWait() ? 0 : TailWrapDelayMs, this, [this] {
        m_wrapQueued = false;
        // Lines above the top change the numbers of the rows, not the rows shown. Out of
        // memory, the wrapping stops until the next edit or scroll asks for it again.
        CatchOutOfMemory([this] {
            m_layout.ContinueWrapping(core::WrapLayout::kStepBytes);
            QueueScrollBarUpdate();
            QueueBackgroundWrapping();
        });
    });
    // Only once the step is queued: a queue that failed is tried again at the next edit.
    m_wrapQueued = true;
}

void DocumentTextBox::QueueScrollBarUpdate()
{
    if (m_scrollBarQueued)
        return;
    QMetaObject::invokeMethod(
        this, [this] { CatchOutOfMemory([this] { UpdateScrollBar(); }); }, Qt::QueuedConnection);
    m_scrollBarQueued = true;
}

// Once per turn of the event loop at most: a repaint of the bar alone costs more than a key.
void DocumentTextBox::UpdateScrollBar()
{
    m_scrollBarQueued = false;
    const std::size_t count = m_layout.VisualLineCount();
    const std::size_t page = PageRows();
    const std::size_t last = count > page ? count - page : 0;
    QScrollBar *bar = verticalScrollBar();
    m_settingScrollBar = true;
    bar->setPageStep(static_cast<int>(page));
    bar->setSingleStep(1);
    bar->setRange(0, static_cast<int>(std::min<std::size_t>(last, INT_MAX)));
    if (!bar->isSliderDown())
        bar->setValue(static_cast<int>(std::min<std::size_t>(TopRow(), INT_MAX)));
    m_settingScrollBar = false;
}

void DocumentTextBox::SetTopRow(std::size_t row)
{
    const std::size_t count = m_layout.VisualLineCount();
    row = std::min(row, count - 1);
    const std::size_t old = TopRow();
    if (row == old)
        return;
    m_topPosition = m_layout.VisualLineStart(row);
    const bool rewrapped = WrapVisibleRows();
    const auto moved = static_cast<long long>(TopRow()) - static_cast<long long>(old);
    // Pixels that stay on screen are moved, not painted again.
    if (!rewrapped && std::llabs(moved) < static_cast<long long>(PageRows()))
        viewport()->scroll(0, static_cast<int>(-moved * RowHeight()));
    else
        viewport()->update();
    QueueScrollBarUpdate();
}

void DocumentTextBox::ScrollRows(long long rows)
{
    const std::size_t count = m_layout.VisualLineCount();
    const std::size_t page = PageRows();
    const auto last = static_cast<long long>(count > page ? count - page : 0);
    const long long top = std::clamp(static_cast<long long>(TopRow()) + rows, 0LL, last);
    SetTopRow(static_cast<std::size_t>(top));
}

void DocumentTextBox::ScrollToPosition(std::size_t position)
{
    position = std::min(position, m_document.Length());
    const std::size_t page = PageRows();
    if (!m_layout.IsComplete()) {
        // The rows above it are needed to put it at the bottom.
        const std::size_t line = m_document.LineOf(position);
        if (line > 0)
            m_layout.WrapLines(line > page ? line - page : 0, line - 1);
        m_layout.WrapRows(position, 1);
    }
    const std::size_t row = m_layout.VisualLineOf(position);
    const std::size_t top = TopRow();
    if (row < top)
        SetTopRow(row);
    else if (row >= top + page)
        SetTopRow(row - page + 1);
}

void DocumentTextBox::EnsureCaretVisible()
{
    ScrollToPosition(m_document.Caret());
}

void DocumentTextBox::scrollContentsBy(int, int)
{
    if (m_settingScrollBar)
        return;
    // The scroll bar's signal: the rows it brings on screen are wrapped here.
    CatchOutOfMemory([this] { SetTopRow(static_cast<std::size_t>(verticalScrollBar()->value())); });
}

// --- repainting ----------------------------------------------------------------------------

void DocumentTextBox::UpdateRows(std::size_t firstRow, std::size_t lastRow)
{
    const std::size_t top = TopRow();
    const std::size_t bottom = top + PageRows();
    firstRow = std::max(firstRow, top);
    lastRow = std::min(lastRow, bottom);
    if (firstRow > lastRow)
        return;
    const int height = RowHeight();
    viewport()->update(0,
                       static_cast<int>(firstRow - top) * height,
                       viewport()->width(),
                       static_cast<int>(lastRow - firstRow + 1) * height);
}

DocumentTextBox::Selection DocumentTextBox::CurrentSelection() const
{
    return {m_document.Anchor(), m_document.Caret()};
}

void DocumentTextBox::AfterSelection() noexcept
{
    const Selection before = m_shownSelection;
    const Selection now = CurrentSelection();
    if (now.anchor == before.anchor && now.caret == before.caret)
        return;
    m_shownSelection = now;
    // The change itself is made: running out of memory here costs the screen's following of it
    // (a repaint of all follows), never the change.
    if (!CatchOutOfMemory([&] { FollowSelection(before, now); }))
        CatchOutOfMemory([&] { viewport()->update(); });
    if (m_selectionListener)
        m_selectionListener();
}

void DocumentTextBox::FollowSelection(Selection before, Selection now)
{
    const std::size_t length = m_document.Length();
    const auto rowOf = [&](std::size_t p) { return m_layout.VisualLineOf(std::min(p, length)); };
    const auto span = [&](std::size_t a, std::size_t b) {
        UpdateRows(rowOf(std::min(a, b)), rowOf(std::max(a, b)));
    };
    span(before.caret, before.caret);
    const auto [oldStart, oldEnd] = std::minmax(before.anchor, before.caret);
    const auto [newStart, newEnd] = std::minmax(now.anchor, now.caret);
    if (oldStart != oldEnd || newStart != newEnd) {
        span(oldStart, newStart);
        span(oldEnd, newEnd);
    }
    EnsureCaretVisible();
    span(now.caret, now.caret);
    RestartBlinking();
    // An input method keeps its candidates beside the caret.
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
    // The gap moves to the caret in idle time, so the first key there costs no memmove of
    // megabytes.
    if (!m_gapMover.isActive())
        m_gapMover.start(0, this);
    AnnounceCaret(*this, m_document);
}

void DocumentTextBox::OnEdit(const core::TextEdit &edit)
{
    // The layout still has the old breaks: note the rows on screen before it takes the new ones.
    // Two edits without a turn to follow the first (a Load) leave the saved rows stale.
    const std::size_t oldTop = TopRow();
    const std::size_t oldCount = m_layout.VisualLineCount();
    const std::size_t rows = std::min(PageRows() + 1, oldCount - oldTop);
    const bool rowsKept = !m_pendingEdit && rows <= m_oldRows.capacity();
    m_oldRows.clear();
    if (rowsKept) {
        for (std::size_t row = oldTop; row < oldTop + rows; ++row)
            m_oldRows.emplace_back(m_layout.VisualLineStart(row), m_layout.VisualLineEnd(row));
    }
    m_layout.OnEdit(edit);
    // From here on nothing allocates: when this handler throws, the document takes its edit
    // back, and the layout, which has it now, would keep it.

    // The top row keeps showing the text it showed.
    if (m_topPosition > edit.position) {
        m_topPosition = m_topPosition >= edit.position + edit.removed
                            ? m_topPosition - edit.removed + edit.inserted
                            : edit.position;
    }
    m_topPosition = m_layout.VisualLineStart(TopRow());
    m_pendingEdit = PendingEdit{.edit = edit,
                                .oldTop = oldTop,
                                .oldCount = oldCount,
                                .rowsKept = rowsKept && m_oldRows.size() == rows};
    // Told inside the edit, in order with every other; the listener never throws.
    if (m_editListener)
        m_editListener(edit);
}

void DocumentTextBox::FollowEdit() noexcept
{
    if (!m_pendingEdit)
        return;
    const PendingEdit pending = *m_pendingEdit;
    m_pendingEdit.reset();
    const bool followed = CatchOutOfMemory([&] {
        if (WrapVisibleRows() || TopRow() != pending.oldTop || !pending.rowsKept)
            viewport()->update();
        else
            RepaintEditedRows(pending.edit, pending.oldTop, pending.oldCount);
        QueueScrollBarUpdate();
        // Each announcement costs nothing while no assistive technology listens.
        const core::TextEdit &edit = pending.edit;
        if (edit.removed > 0)
            AnnounceRemoval(*this, m_document, edit.position, m_document.RemovedUtf16Units());
        if (edit.inserted > 0)
            AnnounceInsertion(*this, m_document, edit.position, edit.inserted);
    });
    // What the edit changed is shown all the same, with the rows wrapped at the paint.
    if (!followed)
        CatchOutOfMemory([&] {
            viewport()->update();
            QueueScrollBarUpdate();
        });
}

// Rows before the edit stay; rows after it that show the same text as before are moved with
// QWidget::scroll when the edit added or removed rows; the rest are painted again.
void DocumentTextBox::RepaintEditedRows(const core::TextEdit &edit,
                                        std::size_t top,
                                        std::size_t oldCount)
{
    const std::size_t count = m_layout.VisualLineCount();
    const auto shift = static_cast<long long>(count) - static_cast<long long>(oldCount);
    const std::size_t editEnd = edit.position + edit.removed;
    const auto moved
        = [&](std::size_t p) { return p < edit.position ? p : p - edit.removed + edit.inserted; };
    // Whether the new row on screen line i shows what the old one on screen line j showed.
    const auto same = [&](long long i, long long j) {
        if (j < 0 || j >= static_cast<long long>(m_oldRows.size()))
            return false;
        const auto [start, end] = m_oldRows[static_cast<std::size_t>(j)];
        const std::size_t row = top + static_cast<std::size_t>(i);
        if ((end >= edit.position && start <= editEnd) || row >= count)
            return false;
        return m_layout.VisualLineStart(row) == moved(start)
               && m_layout.VisualLineEnd(row) == moved(end);
    };
    const auto rows = static_cast<long long>(PageRows()) + 1;
    long long first = 0;
    while (first < rows && same(first, first))
        ++first;
    if (first == rows)
        return;
    long long tail = rows; // rows from tail on show what old rows tail - shift showed
    bool matched = false;
    while (tail > first && same(tail - 1, tail - 1 - shift)) {
        --tail;
        matched = true;
    }
    if (!matched)
        tail = rows;
    const int height = RowHeight();
    if (shift != 0 && tail < rows) {
        const auto from = static_cast<int>(std::min(tail, tail - shift) * height);
        viewport()->scroll(0,
                           static_cast<int>(shift * height),
                           QRect(0, from, viewport()->width(), viewport()->height() - from));
    }
    if (tail > first)
        UpdateRows(top + static_cast<std::size_t>(first), top + static_cast<std::size_t>(tail - 1));
}

void DocumentTextBox::paintEvent(QPaintEvent *e)
{
    // A paint that runs out of memory (wrapping the rows shown, say) leaves them as they were.
    CatchOutOfMemory([&] { PaintViewport(*e); });
}

void DocumentTextBox::PaintViewport(const QPaintEvent &e)
{
    QRect area = e.rect();
    if (WrapVisibleRows())
        area = viewport()->rect();
    QPainter painter(viewport());
    const QPalette &colors = palette();
    TextViewScene scene{.document = m_document,
                        .layout = m_layout,
                        .font = *m_advances,
                        .textFont = m_viewFont,
                        .back = m_back,
                        .fore = m_fore,
                        .selectionBack = colors.color(QPalette::Highlight),
                        .selectionFore = colors.color(QPalette::HighlightedText),
                        .topRow = TopRow(),
                        .rowHeight = RowHeight(),
                        .left = Margin,
                        .selectionStart = m_document.SelectionStart(),
                        .selectionEnd = m_document.SelectionEnd(),
                        .caret = std::nullopt};
    if (m_dropPosition)
        scene.caret = QRectF(CharacterRect(*m_dropPosition).topLeft(), QSizeF(1, RowHeight()));
    else if (hasFocus() && m_caretShown)
        scene.caret = CaretRect();
    if (!m_preedit.IsEmpty()) {
        scene.caret = CaretRect();
        scene.preeditAt = m_document.Caret();
        scene.preeditRow = m_layout.VisualLineOf(m_document.Caret());
        scene.preeditWidth = PreeditWidth(m_preedit, m_viewFont);
    }
    PaintRows(painter, area, scene);
    PaintPreedit(painter, scene, m_preedit, m_viewFont);
}

// --- caret ---------------------------------------------------------------------------------

void DocumentTextBox::RestartBlinking()
{
    m_caretShown = true;
    const int flash = QApplication::cursorFlashTime();
    if (hasFocus() && flash > 0)
        m_blink.start(flash / 2, this);
    else
        m_blink.stop();
    viewport()->update(CaretRect().toAlignedRect().adjusted(-1, 0, 1, 0));
}

void DocumentTextBox::SetOverwriting(bool overwriting)
{
    viewport()->update(CaretRect().toAlignedRect().adjusted(-1, 0, 1, 0));
    m_overwriting = overwriting;
    RestartBlinking();
}

void DocumentTextBox::timerEvent(QTimerEvent *e)
{
    CatchOutOfMemory([&] { OnTimer(*e); });
}

void DocumentTextBox::OnTimer(QTimerEvent &e)
{
    if (e.timerId() == m_gapMover.timerId()) {
        if (m_document.MoveGapToward(m_document.Caret(), GapStepBytes))
            m_gapMover.stop();
        return;
    }
    if (e.timerId() != m_blink.timerId()) {
        QAbstractScrollArea::timerEvent(&e);
        return;
    }
    m_caretShown = !m_caretShown;
    viewport()->update(CaretRect().toAlignedRect().adjusted(-1, 0, 1, 0));
}

void DocumentTextBox::focusInEvent(QFocusEvent *e)
{
    QAbstractScrollArea::focusInEvent(e);
    RestartBlinking();
}

void DocumentTextBox::focusOutEvent(QFocusEvent *e)
{
    QAbstractScrollArea::focusOutEvent(e);
    m_blink.stop();
    viewport()->update(CaretRect().toAlignedRect().adjusted(-1, 0, 1, 0));
}

// --- size and font -------------------------------------------------------------------------

void DocumentTextBox::ApplyMetrics()
{
    core::WrapMetrics metrics;
    for (std::size_t c = 0; c < metrics.advances.size(); ++c)
        metrics.advances[c] = static_cast<std::int32_t>(
            std::lround(m_advances->advances[c] * core::WrapMetrics::kUnitsPerPixel));
    metrics.tabInterval = TabColumns * metrics.advances[' '];
    metrics.codePoints = m_advances->codePoints;
    metrics.width
        = std::max(0, viewport()->width() - 2 * Margin) * core::WrapMetrics::kUnitsPerPixel;
    // The rows an edit compares are kept without allocating while the document changes.
    m_oldRows.reserve(PageRows() + 1);
    if (metrics == m_layout.Metrics())
        return;
    m_layout.SetMetrics(metrics);
    WrapVisibleRows();
    m_topPosition = m_layout.VisualLineStart(TopRow());
    viewport()->update();
    QueueScrollBarUpdate();
}

void DocumentTextBox::resizeEvent(QResizeEvent *e)
{
    QAbstractScrollArea::resizeEvent(e);
    CatchOutOfMemory([this] {
        ApplyMetrics();
        QueueScrollBarUpdate();
    });
}

} // namespace platform
