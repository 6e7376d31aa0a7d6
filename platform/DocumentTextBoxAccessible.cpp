// The document text box's accessibility interface. Lines come from the box's layout and the
// document's line index; words and sentences are looked for in a window around the offset,
// within its line, so no request reads the whole document unless it asks for the whole document.
#include "platform/DocumentTextBoxAccessible.h"

#include "core/TextDocument.h"
#include "core/WrapLayout.h"
#include "platform/MemoryGuard.h"
#include "platform/QtText.h"

#include <QTextBoundaryFinder>
#include <QWidget>
#include <algorithm>
#include <climits>

namespace platform {

namespace {

// How far around an offset a word or sentence is looked for.
constexpr int SearchWindow = 4096;

// PieceAt answers the other kinds before it builds a finder, so just words and sentences arrive
// here, and whatever is not a sentence is taken as a word.
QTextBoundaryFinder::BoundaryType FinderType(QAccessible::TextBoundaryType type)
{
    return type == QAccessible::SentenceBoundary ? QTextBoundaryFinder::Sentence
                                                 : QTextBoundaryFinder::Word;
}

// Assistive technology counts UTF-16 units; the document converts. Offsets are ints: a text past
// 2 GiB shows its first 2 GiB to assistive technology.
int Offset(const core::TextDocument &document, std::size_t position)
{
    // The minimum is taken while the value is still a size_t; cast first, a larger offset could
    // come out negative.
    return static_cast<int>(std::min<std::size_t>(document.Utf16Offset(position), INT_MAX));
}

std::size_t ByteOffset(const core::TextDocument &document, int offset)
{
    // A negative offset becomes 0 before the cast, which would otherwise turn -1 into the largest
    // size_t.
    return document.ByteOffsetOfUtf16(static_cast<std::size_t>(std::max(offset, 0)));
}

// start and length count bytes of the document, while the string that comes back counts UTF-16
// units, so the two lengths can differ.
QString Characters(const core::TextDocument &document, std::size_t start, std::size_t length)
{
    std::string scratch;
    return ToQString(document.Piece(start, length, scratch), document.Encoding());
}

// Qt has no getter for the handler, but installing one returns the one before it. So null goes in
// and the old handler goes straight back; between the two calls none is installed.
QAccessible::UpdateHandler InstalledUpdateHandler()
{
    const QAccessible::UpdateHandler handler = QAccessible::installUpdateHandler(nullptr);
    QAccessible::installUpdateHandler(handler);
    return handler;
}

// Someone listens: the platform's bridge to assistive technology is on, or an update handler is
// installed. Only then is an event worth its text, which for a paste of megabytes is megabytes.
bool Listening()
{
    return QAccessible::isActive() || InstalledUpdateHandler() != nullptr;
}

// Qt 6.4 drops every event while no bridge is active, even with an update handler installed;
// a handler (a test's, a tool's) still hears ours.
void Deliver(QAccessibleEvent &event)
{
    // The branches exclude each other because updateAccessibility itself calls an installed
    // handler; calling it here as well would deliver the event twice.
    if (QAccessible::isActive())
        QAccessible::updateAccessibility(&event);
    else if (const QAccessible::UpdateHandler handler = InstalledUpdateHandler())
        handler(&event);
}

} // namespace

void AnnounceRemoval(QWidget &box,
                     const core::TextDocument &document,
                     std::size_t position,
                     std::size_t units)
{
    if (units == 0 || !Listening())
        return;
    // The text before position did not change, so its offset is still right after the removal.
    // Taking out three characters at offset 5 sends offset 5 and three spaces.
    QAccessibleTextRemoveEvent event(
        &box,
        Offset(document, position),
        QString(static_cast<int>(std::min<std::size_t>(units, INT_MAX)), QLatin1Char(' ')));
    Deliver(event);
}

void AnnounceInsertion(QWidget &box,
                       const core::TextDocument &document,
                       std::size_t position,
                       std::size_t length)
{
    // Listening is asked before Characters runs, so an unheard paste is not converted. The text is
    // read back from the document, which must therefore already hold it.
    if (length == 0 || !Listening())
        return;
    QAccessibleTextInsertEvent event(
        &box, Offset(document, position), Characters(document, position, length));
    Deliver(event);
}

void AnnounceCaret(QWidget &box, const core::TextDocument &document)
{
    if (!Listening())
        return;
    // The cast gives null when the box has no accessible interface or one of another class; then
    // the cursor event still goes out, without a selection event.
    auto *accessible
        = dynamic_cast<DocumentTextBoxAccessible *>(QAccessible::queryAccessibleInterface(&box));
    // NoteSelection records as well as compares, so it is asked once per announcement and after
    // the Listening check. A selection that nobody heard of is not recorded as told.
    if (accessible
        && accessible->NoteSelection(document.SelectionStart(), document.SelectionEnd())) {
        // When a selection has just been dropped, both offsets are equal, which tells the listener
        // that it is gone.
        QAccessibleTextSelectionEvent selection(&box,
                                                Offset(document, document.SelectionStart()),
                                                Offset(document, document.SelectionEnd()));
        Deliver(selection);
    }
    QAccessibleTextCursorEvent event(&box, Offset(document, document.Caret()));
    Deliver(event);
}

// The view is kept as a reference, so it must outlive this object.
DocumentTextBoxAccessible::DocumentTextBoxAccessible(QWidget *widget, View &view)
    : QAccessibleWidget(widget, QAccessible::EditableText)
    , m_view(view)
{}

void *DocumentTextBoxAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // With several base classes, each interface lies at its own address inside the object. The
    // cast must pick the right one before the pointer becomes void*, because the caller casts it
    // back without any check.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State DocumentTextBoxAccessible::state() const
{
    // The widget's own state comes first, so what the base class reports is kept and the text
    // box's flags are added to it.
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.multiLine = true;
    state.selectableText = true;
    state.focusable = true;
    return state;
}

// Both offsets are set to 0 first, so an index other than 0 or an empty selection still leaves the
// caller with defined values.
void DocumentTextBoxAccessible::selection(int selectionIndex,
                                          int *startOffset,
                                          int *endOffset) const
{
    *startOffset = *endOffset = 0;
    const core::TextDocument &document = Box()->Document();
    if (selectionIndex != 0 || document.SelectionStart() == document.SelectionEnd())
        return;
    *startOffset = Offset(document, document.SelectionStart());
    *endOffset = Offset(document, document.SelectionEnd());
}

int DocumentTextBoxAccessible::selectionCount() const
{
    const core::TextDocument &document = Box()->Document();
    return document.SelectionStart() == document.SelectionEnd() ? 0 : 1;
}

// The document has one selection, so an added one replaces it.
void DocumentTextBoxAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void DocumentTextBoxAccessible::removeSelection(int selectionIndex)
{
    // Moving the caret to where it already stands, without extending, brings the anchor to it:
    // anchor 3 and caret 8 become 8 and 8. No text changes.
    if (selectionIndex == 0)
        setCursorPosition(cursorPosition());
}

void DocumentTextBoxAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    // The caret goes to the end offset, as a selection made with the mouse from start to end.
    const core::TextDocument &document = Box()->Document();
    // The offsets are not sorted, so a start after the end puts the anchor behind the caret. A
    // negative end means 0 here, not the end of the text as it does in text().
    Box()->Select(ByteOffset(document, startOffset), ByteOffset(document, endOffset));
}

int DocumentTextBoxAccessible::cursorPosition() const
{
    return Offset(Box()->Document(), Box()->Document().Caret());
}

void DocumentTextBoxAccessible::setCursorPosition(int position)
{
    Box()->MoveCaret(ByteOffset(Box()->Document(), position), false);
}

QString DocumentTextBoxAccessible::text(int startOffset, int endOffset) const
{
    const int count = characterCount();
    // The start is clamped first because it is the lower bound for the end, and std::clamp needs
    // its bounds in order. With 10 characters, (4, -1) gives 4 to 10, and (8, 3) gives 8 to 8, an
    // empty string.
    startOffset = std::clamp(startOffset, 0, count);
    endOffset = endOffset < 0 ? count : std::clamp(endOffset, startOffset, count);
    // An assistive tool may ask for the whole text: without the memory, it hears nothing.
    QString characters;
    CatchOutOfMemory([&] {
        const core::TextDocument &document = Box()->Document();
        const std::size_t start = ByteOffset(document, startOffset);
        // The length is the difference of two byte offsets, not of the UTF-16 ones: in UTF-8 "aé",
        // offsets 1 to 2 are bytes 1 to 3, so two bytes are read.
        characters = Characters(document, start, ByteOffset(document, endOffset) - start);
    });
    return characters;
}

int DocumentTextBoxAccessible::characterCount() const
{
    return Offset(Box()->Document(), Box()->Document().Length());
}

// The callers check that offset lies between 0 and the character count. Each kind returns a
// half-open range, so the end of one piece is the offset at which the next is looked up.
std::pair<int, int> DocumentTextBoxAccessible::PieceAt(int offset,
                                                       QAccessible::TextBoundaryType type) const
{
    const int count = characterCount();
    if (type == QAccessible::NoBoundary)
        return {0, count};
    if (type == QAccessible::CharBoundary)
        return {offset, std::min(offset + 1, count)};
    const core::TextDocument &document = Box()->Document();
    const std::size_t position = ByteOffset(document, offset);
    if (type == QAccessible::LineBoundary) {
        const core::WrapLayout &layout = Box()->Layout();
        const std::size_t row = layout.VisualLineOf(position);
        // The last row has no next row whose start could serve as its end, so it ends with the
        // text.
        const bool last = row + 1 >= layout.VisualLineCount();
        return {Offset(document, layout.VisualLineStart(row)),
                last ? count : Offset(document, layout.VisualLineStart(row + 1))};
    }
    // These bounds are the answer for a paragraph, and they also keep the window for words and
    // sentences within the line.
    const std::size_t line = document.LineOf(position);
    const int lineStart = Offset(document, document.LineStart(line));
    const int lineEnd
        = line + 1 < document.LineCount() ? Offset(document, document.LineStart(line + 1)) : count;
    if (type == QAccessible::ParagraphBoundary)
        return {lineStart, lineEnd};

    // For offset 10000 in a line from 2000 to 50000, the window runs from 5904 to 14096. A word or
    // sentence that reaches past it is cut at the window's edge.
    const int windowStart = std::max(lineStart, offset - SearchWindow);
    const int windowEnd = std::min(lineEnd, offset + SearchWindow);
    const QString window = text(windowStart, windowEnd);
    QTextBoundaryFinder finder(FinderType(type), window);
    finder.setPosition(offset - windowStart);
    // An offset on a boundary starts its own piece; otherwise the piece starts at the boundary
    // before. In "one two", offset 5 steps back to 4 and the next boundary is 7, giving 4 to 7,
    // while offset 3 gives the space, 3 to 4.
    const auto start = finder.isAtBoundary() ? finder.position() : finder.toPreviousBoundary();
    // A failed search returns -1 and leaves the finder without a valid position, so it is placed
    // again, at the window's start in that case, before looking forward.
    finder.setPosition(std::max<qsizetype>(start, 0));
    const auto end = finder.toNextBoundary();
    // The finder counts from the window's start, so that is added back. Without a further boundary
    // the piece ends with the window.
    return {windowStart + static_cast<int>(std::max<qsizetype>(start, 0)),
            end < 0 ? windowEnd : windowStart + static_cast<int>(end)};
}

QString
DocumentTextBoxAccessible::Piece(std::pair<int, int> piece, int *startOffset, int *endOffset) const
{
    *startOffset = piece.first;
    *endOffset = piece.second;
    // The text is read from the same pair that is reported, so string and offsets agree.
    return text(piece.first, piece.second);
}

QString DocumentTextBoxAccessible::textAtOffset(int offset,
                                                QAccessible::TextBoundaryType boundaryType,
                                                int *startOffset,
                                                int *endOffset) const
{
    const int count = characterCount();
    // An offset equal to the count is accepted, since the caret can stand after the last
    // character. Beyond that, the answer is an empty string and -1 for both offsets.
    if (offset < 0 || offset > count) {
        *startOffset = *endOffset = -1;
        return {};
    }
    if (offset == count && boundaryType == QAccessible::CharBoundary)
        return Piece({count, count}, startOffset, endOffset);
    return Piece(PieceAt(offset, boundaryType), startOffset, endOffset);
}

QString DocumentTextBoxAccessible::textBeforeOffset(int offset,
                                                    QAccessible::TextBoundaryType boundaryType,
                                                    int *startOffset,
                                                    int *endOffset) const
{
    const int count = characterCount();
    if (offset <= 0 || offset > count) {
        *startOffset = *endOffset = -1;
        return {};
    }
    // The start of the piece holding offset is found first, then the piece holding the unit just
    // before it. For words in "one two", offset 5 leads to start 4, and offset 3 gives the space.
    // A piece starting at 0 has none before it.
    const int start = PieceAt(offset, boundaryType).first;
    if (start <= 0) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return Piece(PieceAt(start - 1, boundaryType), startOffset, endOffset);
}

QString DocumentTextBoxAccessible::textAfterOffset(int offset,
                                                   QAccessible::TextBoundaryType boundaryType,
                                                   int *startOffset,
                                                   int *endOffset) const
{
    const int count = characterCount();
    if (offset < 0 || offset >= count) {
        *startOffset = *endOffset = -1;
        return {};
    }
    // The end is exclusive, so it is already an offset in the next piece. A piece that reaches the
    // end of the text has none after it.
    const int end = PieceAt(offset, boundaryType).second;
    if (end >= count) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return Piece(PieceAt(end, boundaryType), startOffset, endOffset);
}

QRect DocumentTextBoxAccessible::characterRect(int offset) const
{
    const QRect cell = Box()->CharacterRect(ByteOffset(Box()->Document(), offset));
    // The view answers in viewport coordinates and assistive technology expects screen ones; the
    // mapping moves the corner and leaves the size alone.
    return {Box()->Viewport().mapToGlobal(cell.topLeft()), cell.size()};
}

int DocumentTextBoxAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = Box()->Viewport().mapFromGlobal(point);
    // The point is checked before PositionAt is asked, so a point outside the viewport gives -1
    // rather than some position in the text.
    if (!Box()->Viewport().rect().contains(local))
        return -1;
    return Offset(Box()->Document(), Box()->PositionAt(local));
}

void DocumentTextBoxAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // The end first, so that the start is in view when both do not fit.
    const core::TextDocument &document = Box()->Document();
    Box()->ScrollToPosition(ByteOffset(document, endIndex));
    Box()->ScrollToPosition(ByteOffset(document, startIndex));
}

QString DocumentTextBoxAccessible::attributes(int, int *startOffset, int *endOffset) const
{
    // One font and one pair of colours for the whole box.
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

bool DocumentTextBoxAccessible::NoteSelection(std::size_t start, std::size_t end)
{
    // An empty selection is no selection wherever the caret is.
    const auto now = start == end ? std::pair<std::size_t, std::size_t>{} : std::pair{start, end};
    // Carets at 5 and then at 9 both become {0, 0}, so the second is no change. Going from 2 to 6
    // selected to a bare caret at 6 is one, so the loss of a selection is told.
    if (now == m_toldSelection)
        return false;
    m_toldSelection = now;
    return true;
}

void DocumentTextBoxAccessible::deleteText(int startOffset, int endOffset)
{
    // The edit works on the box's selection, so this must come first; the user's previous
    // selection is lost.
    setSelection(0, startOffset, endOffset);
    Box()->DeleteSelection();
}

void DocumentTextBoxAccessible::insertText(int offset, const QString &text)
{
    // Equal offsets make an empty selection, so nothing is replaced and the text goes in at
    // offset.
    replaceText(offset, offset, text);
}

void DocumentTextBoxAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    // Empty text is a plain deletion, and DeleteSelection does nothing when the range is empty
    // too, so no empty edit reaches the document.
    if (text.isEmpty()) {
        deleteText(startOffset, endOffset);
        return;
    }
    setSelection(0, startOffset, endOffset);
    // Removal and insertion happen in one call on the selection, which keeps them a single undo
    // step.
    Box()->InsertUserText(text);
}

} // namespace platform
