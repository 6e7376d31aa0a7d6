// What the user does to the document text box: typing, the clipboard, undo, input methods,
// drops and the context menu. Every text that enters goes through EnteredText, the one
// conversion into the document's encoding and line breaks.
#include "platform/DocumentTextBox.h"

#include "core/UnicodeText.h"
#include "core/Utf8.h"
#include "platform/InsertedText.h"
#include "platform/MemoryGuard.h"
#include "platform/QtText.h"
#include "platform/TextViewContextMenu.h"
#include "platform/TextViewKeys.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextCharFormat>
#include <cstdio>
#include <new>

namespace platform {

namespace {

// Text from other programs; file names dropped on the box are for the main window to open.
bool IsDroppableText(const QMimeData &mime)
{
    return mime.hasText() && !mime.hasUrls();
}

// The box's own drag carries which box and which selection it comes from, so a drop back into
// the same box moves the text instead of copying it.
constexpr auto OwnDragFormat = "application/x-tavelin-selection";

// How much of a line an input method is shown around the caret.
constexpr std::size_t SurroundingCharacters = 1000;

// The composition and the formats and caret the input method gives it.
Preedit PreeditOf(const QInputMethodEvent &event)
{
    Preedit preedit{event.preeditString(), {}, -1};
    for (const QInputMethodEvent::Attribute &attribute : event.attributes()) {
        if (attribute.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat format
                = qvariant_cast<QTextFormat>(attribute.value).toCharFormat();
            if (format.isValid())
                preedit.formats.append({attribute.start, attribute.length, format});
        } else if (attribute.type == QInputMethodEvent::Cursor && attribute.length > 0) {
            preedit.cursor = attribute.start;
        }
    }
    return preedit;
}

} // namespace

// A user's edit (or copy) that fails for lack of memory leaves the document as it was (the
// document takes it back) and the program running; the user hears it failed.
template<typename Edit>
void DocumentTextBox::Guarded(Edit &&edit)
{
    try {
        edit();
    } catch (const std::bad_alloc &) {
        QApplication::beep();
    }
}

// --- selection -----------------------------------------------------------------------------

void DocumentTextBox::MoveCaret(std::size_t position, bool extend)
{
    Select(extend ? m_document.Anchor() : position, position);
}

void DocumentTextBox::Select(std::size_t anchor, std::size_t caret)
{
    m_document.SetSelection(anchor, caret);
    QueueSelectionClipboard();
}

// The caret stays at the start, so selecting all of a long document does not scroll to its end.
void DocumentTextBox::SelectAll()
{
    Select(m_document.Length(), 0);
}

// The X11 selection holds what the user selected last, as every Linux program does; it is set
// once per turn of the event loop, so a selection that grows row by row is copied once.
void DocumentTextBox::QueueSelectionClipboard()
{
    if (m_selectionClipboardQueued || !QApplication::clipboard()->supportsSelection()
        || m_document.SelectionEnd() == m_document.SelectionStart())
        return;
    m_selectionClipboardQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_selectionClipboardQueued = false;
            const std::size_t start = m_document.SelectionStart();
            if (m_document.SelectionEnd() > start)
                CatchOutOfMemory([&] {
                    QApplication::clipboard()->setText(
                        ShownText(start, m_document.SelectionEnd() - start), QClipboard::Selection);
                });
        },
        Qt::QueuedConnection);
}

// --- edits ---------------------------------------------------------------------------------

std::string DocumentTextBox::EnteredText(QStringView text) const
{
    return InsertedText(text, m_document.Encoding(), m_document.LineBreak());
}

void DocumentTextBox::TypeText(const QString &text)
{
    m_goalX = -1;
    Guarded([&] {
        const std::string bytes = EnteredText(text);
        const std::size_t start = m_document.SelectionStart();
        std::size_t end = m_document.SelectionEnd();
        // Overwriting replaces as many characters as are typed (a letter with its marks
        // counting as one), never a line break.
        if (m_overwriting && end == start && bytes.find_first_of("\r\n") == std::string::npos) {
            const std::size_t characters = m_document.Encoding() == core::TextEncoding::Utf8
                                               ? core::CountCodePoints(bytes)
                                               : bytes.size();
            for (std::size_t typed = characters; typed > 0; --typed) {
                if (end >= m_document.Length() || m_document.At(end) == '\r'
                    || m_document.At(end) == '\n')
                    break;
                end = core::NextCluster(m_document, end);
            }
        }
        if (!bytes.empty())
            m_document.Replace(start, end - start, bytes, core::EditKind::Typing);
    });
}

void DocumentTextBox::InsertUserText(const QString &text)
{
    m_goalX = -1;
    Guarded([&] {
        const std::string bytes = EnteredText(text);
        const std::size_t start = m_document.SelectionStart();
        m_document.Replace(start, m_document.SelectionEnd() - start, bytes, core::EditKind::Other);
    });
}

void DocumentTextBox::RemoveByUser(std::size_t start, std::size_t length)
{
    if (length == 0)
        return;
    m_goalX = -1;
    Guarded([&] { m_document.Replace(start, length, {}, core::EditKind::Typing); });
}

void DocumentTextBox::DeleteSelection()
{
    const std::size_t start = m_document.SelectionStart();
    const std::size_t length = m_document.SelectionEnd() - start;
    if (length == 0)
        return;
    m_goalX = -1;
    Guarded([&] { m_document.Replace(start, length, {}, core::EditKind::Other); });
}

void DocumentTextBox::Copy()
{
    const std::size_t start = m_document.SelectionStart();
    if (m_document.SelectionEnd() > start)
        Guarded([&] {
            QApplication::clipboard()->setText(ShownText(start, m_document.SelectionEnd() - start));
        });
}

void DocumentTextBox::Cut()
{
    Copy();
    DeleteSelection();
}

void DocumentTextBox::Paste()
{
    const QString text = QApplication::clipboard()->text();
    if (!text.isEmpty())
        InsertUserText(text);
}

bool DocumentTextBox::CanPaste() const
{
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    return mime != nullptr && mime->hasText();
}

void DocumentTextBox::Undo()
{
    if (m_document.CanUndo())
        Guarded([&] { m_document.Undo(); });
}

void DocumentTextBox::Redo()
{
    if (m_document.CanRedo())
        Guarded([&] { m_document.Redo(); });
}

// --- events --------------------------------------------------------------------------------

bool DocumentTextBox::event(QEvent *e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        // The view's own keys are the view's, whatever shortcut a window binds to them.
        if (IsTextViewKey(*static_cast<QKeyEvent *>(e))) {
            e->accept();
            return true;
        }
    } else if (e->type() == QEvent::KeyPress) {
        // Tab types a tab, as in any text box, instead of moving the focus on.
        auto *key = static_cast<QKeyEvent *>(e);
        if (key->key() == Qt::Key_Tab && IsTextViewKey(*key)) {
            keyPressEvent(key);
            return true;
        }
    }
    return QAbstractScrollArea::event(e);
}

void DocumentTextBox::keyPressEvent(QKeyEvent *e)
{
    // Keys that are not the view's go on to the window: never the scroll area's own handling.
    // A key of the view's that runs out of memory has been handled all the same.
    bool handled = true;
    CatchOutOfMemory([&] { handled = HandleTextViewKey(*this, *e); });
    e->setAccepted(handled);
}

void DocumentTextBox::inputMethodEvent(QInputMethodEvent *e)
{
    CatchOutOfMemory([&] { TakeInputMethodEvent(*e); });
    e->accept();
}

void DocumentTextBox::TakeInputMethodEvent(const QInputMethodEvent &e)
{
    Preedit preedit = PreeditOf(e);
    if (m_preedit != preedit) {
        m_preedit = std::move(preedit);
        const std::size_t row = CaretRow();
        UpdateRows(row, row);
    }
    if (!e.commitString().isEmpty() || e.replacementLength() > 0) {
        if (e.replacementLength() > 0) {
            // In UTF-16 units from the caret, within its line.
            const std::size_t caret = m_document.Caret();
            const std::size_t lineStart = m_document.LineStart(m_document.LineOf(caret));
            std::string scratch;
            const std::string_view before = m_document.Piece(lineStart, caret - lineStart, scratch);
            const auto unitsBefore
                = static_cast<long long>(Utf16Length(before, m_document.Encoding()));
            const auto first
                = static_cast<std::size_t>(std::max(0LL, unitsBefore + e.replacementStart()));
            const std::size_t start = lineStart + Utf8Length(before, first, m_document.Encoding());
            // A unit is at most three bytes.
            const auto units = static_cast<std::size_t>(e.replacementLength());
            const std::string_view after = m_document.Piece(
                start, std::min(m_document.Length() - start, 3 * units), scratch);
            Select(start, start + Utf8Length(after, units, m_document.Encoding()));
        }
        TypeText(e.commitString());
    }
}

std::size_t DocumentTextBox::UnitsBetween(std::size_t start, std::size_t end) const
{
    std::string scratch;
    return Utf16Length(m_document.Piece(start, end - start, scratch), m_document.Encoding());
}

QVariant DocumentTextBox::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const std::size_t caret = m_document.Caret();
    const std::size_t line = m_document.LineOf(caret);
    const std::size_t from
        = std::max(m_document.LineStart(line),
                   caret > SurroundingCharacters ? caret - SurroundingCharacters : 0);
    const std::size_t to = std::min(m_document.LineEnd(line), caret + SurroundingCharacters);
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImHints:
        return static_cast<int>(Qt::ImhMultiLine);
    case Qt::ImCursorRectangle: // the candidates stand by the composition's own caret
        return CaretRect()
            .translated(viewport()->pos() + QPointF(PreeditCaretX(m_preedit, m_viewFont), 0))
            .toAlignedRect();
    case Qt::ImFont:
        return m_viewFont;
    case Qt::ImCursorPosition:
        return static_cast<int>(UnitsBetween(from, caret));
    case Qt::ImAnchorPosition:
        return static_cast<int>(UnitsBetween(from, std::clamp(m_document.Anchor(), from, to)));
    case Qt::ImSurroundingText:
        return ShownText(from, to - from);
    case Qt::ImCurrentSelection: {
        const std::size_t start = std::clamp(m_document.SelectionStart(), from, to);
        return ShownText(start, std::clamp(m_document.SelectionEnd(), from, to) - start);
    }
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void DocumentTextBox::mousePressEvent(QMouseEvent *e)
{
    CatchOutOfMemory([&] { m_mouse.Press(*e); });
}

void DocumentTextBox::mouseMoveEvent(QMouseEvent *e)
{
    CatchOutOfMemory([&] { m_mouse.Move(*e); });
}

void DocumentTextBox::mouseReleaseEvent(QMouseEvent *e)
{
    CatchOutOfMemory([&] { m_mouse.Release(*e); });
}

void DocumentTextBox::mouseDoubleClickEvent(QMouseEvent *e)
{
    CatchOutOfMemory([&] { m_mouse.DoubleClick(*e); });
}

void DocumentTextBox::contextMenuEvent(QContextMenuEvent *e)
{
    CatchOutOfMemory([&] {
        const std::unique_ptr<QMenu> menu = CreateTextViewContextMenu(*this, *this);
        menu->exec(e->globalPos());
    });
}

// --- drags and drops -----------------------------------------------------------------------

QByteArray DocumentTextBox::OwnDragTag() const
{
    return QByteArray::number(reinterpret_cast<quintptr>(this), 16) + ' '
           + QByteArray::number(static_cast<qulonglong>(m_document.SelectionStart())) + ' '
           + QByteArray::number(static_cast<qulonglong>(m_document.SelectionEnd()));
}

std::unique_ptr<QMimeData> DocumentTextBox::SelectionDragData() const
{
    auto mime = std::make_unique<QMimeData>();
    const std::size_t start = m_document.SelectionStart();
    mime->setText(ShownText(start, m_document.SelectionEnd() - start));
    mime->setData(OwnDragFormat, OwnDragTag());
    return mime;
}

void DocumentTextBox::dragEnterEvent(QDragEnterEvent *e)
{
    if (!IsDroppableText(*e->mimeData())) {
        e->ignore();
        return;
    }
    dragMoveEvent(e);
}

void DocumentTextBox::dragMoveEvent(QDragMoveEvent *e)
{
    if (!CatchOutOfMemory([&] { FollowDrag(*e); }))
        e->ignore();
}

void DocumentTextBox::FollowDrag(QDragMoveEvent &e)
{
    if (!IsDroppableText(*e.mimeData())) {
        e.ignore();
        return;
    }
    const std::size_t position = PositionAt(e.position().toPoint());
    if (m_dropPosition != position) {
        const auto old = m_dropPosition;
        m_dropPosition = position;
        if (old)
            UpdateRows(m_layout.VisualLineOf(*old), m_layout.VisualLineOf(*old));
        UpdateRows(m_layout.VisualLineOf(position), m_layout.VisualLineOf(position));
    }
    const bool move = e.mimeData()->data(OwnDragFormat) == OwnDragTag()
                      && (e.modifiers() & Qt::ControlModifier) == 0
                      && (e.possibleActions() & Qt::MoveAction) != 0;
    e.setDropAction(move ? Qt::MoveAction : Qt::CopyAction);
    e.accept();
}

void DocumentTextBox::dragLeaveEvent(QDragLeaveEvent *)
{
    if (!m_dropPosition)
        return;
    const std::size_t row = m_layout.VisualLineOf(*m_dropPosition);
    m_dropPosition.reset();
    UpdateRows(row, row);
}

void DocumentTextBox::dropEvent(QDropEvent *e)
{
    if (!CatchOutOfMemory([&] { TakeDrop(*e); }))
        e->ignore();
}

void DocumentTextBox::TakeDrop(QDropEvent &e)
{
    dragLeaveEvent(nullptr);
    if (!IsDroppableText(*e.mimeData())) {
        e.ignore();
        return;
    }
    const bool own = e.mimeData()->data(OwnDragFormat) == OwnDragTag();
    const bool move = own && (e.modifiers() & Qt::ControlModifier) == 0
                      && (e.possibleActions() & Qt::MoveAction) != 0;
    if (own)
        m_mouse.DroppedInside();
    const std::size_t position = PositionAt(e.position().toPoint());
    const std::size_t start = m_document.SelectionStart();
    const std::size_t length = m_document.SelectionEnd() - start;
    m_goalX = -1;
    Guarded([&] {
        // The box's own text keeps its bytes; text from elsewhere is converted.
        const std::string text
            = own ? m_document.Range(start, length) : EnteredText(e.mimeData()->text());
        if (move && position >= start && position <= start + length)
            return; // dropped onto itself
        std::size_t at = position;
        {
            core::CompoundEdit edit(m_document);
            if (move) {
                m_document.Replace(start, length, {}, core::EditKind::Other);
                if (at > start)
                    at -= length;
            }
            m_document.Replace(at, 0, text, core::EditKind::Other);
        }
        m_document.SetSelection(at, at + text.size());
    });
    e.setDropAction(move ? Qt::MoveAction : Qt::CopyAction);
    e.accept();
}

} // namespace platform
