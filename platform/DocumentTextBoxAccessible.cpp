// The document text box's accessibility interface. Word and sentence pieces are looked for in
// a window around the offset, within its line, so no request reads the whole document unless it
// asks for the whole document; changes are announced with offsets from the same line index.
#include "platform/DocumentTextBoxAccessible.h"

#include "core/Windows1252.h"
#include "platform/DocumentTextBox.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <cstdint>
#include <mutex>

namespace platform {

namespace {

constexpr int Utf16Index = QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16;
// How far around an offset a word or sentence is looked for.
constexpr int SearchWindow = 4096;

QAccessibleInterface *DocumentTextBoxFactory(const QString &className, QObject *object)
{
    if (className != QLatin1String(DocumentTextBox::staticMetaObject.className()))
        return nullptr;
    auto *box = qobject_cast<DocumentTextBox *>(object);
    return box ? new DocumentTextBoxAccessible(box) : nullptr;
}

QTextBoundaryFinder::BoundaryType FinderType(QAccessible::TextBoundaryType type)
{
    return type == QAccessible::SentenceBoundary ? QTextBoundaryFinder::Sentence
                                                 : QTextBoundaryFinder::Word;
}

QString Utf8Range(const DocumentTextBox &box, long position, long length)
{
    const auto pointer = box.SendScintilla(
        QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(position), length);
    return QString::fromUtf8(reinterpret_cast<const char *>(static_cast<std::intptr_t>(pointer)),
                             length);
}

int Offset(const DocumentTextBox &box, long position)
{
    return static_cast<int>(box.CharacterPosition(position));
}

} // namespace

void AnnounceRemoval(DocumentTextBox &box, long position, long length)
{
    QAccessibleTextRemoveEvent event(&box, Offset(box, position), Utf8Range(box, position, length));
    QAccessible::updateAccessibility(&event);
}

void AnnounceInsertion(DocumentTextBox &box, long position, long length)
{
    QAccessibleTextInsertEvent event(&box, Offset(box, position), Utf8Range(box, position, length));
    QAccessible::updateAccessibility(&event);
}

void AnnounceCaret(DocumentTextBox &box)
{
    const long caret = box.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    QAccessibleTextCursorEvent event(&box, Offset(box, caret));
    QAccessible::updateAccessibility(&event);
}

void InstallDocumentTextBoxAccessibility()
{
    // The factory list is Qt's own process-wide registry; ours goes in once.
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(DocumentTextBoxFactory); });
}

DocumentTextBoxAccessible::DocumentTextBoxAccessible(DocumentTextBox *box)
    : QAccessibleWidget(box, QAccessible::EditableText)
{}

DocumentTextBox *DocumentTextBoxAccessible::Box() const
{
    return static_cast<DocumentTextBox *>(widget());
}

void *DocumentTextBoxAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State DocumentTextBoxAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.multiLine = true;
    state.selectableText = true;
    state.focusable = true;
    return state;
}

void DocumentTextBoxAccessible::selection(int selectionIndex,
                                          int *startOffset,
                                          int *endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || Box()->SelLength() == 0)
        return;
    *startOffset = static_cast<int>(Box()->SelStart());
    *endOffset = *startOffset + static_cast<int>(Box()->SelLength());
}

int DocumentTextBoxAccessible::selectionCount() const
{
    return Box()->SelLength() > 0 ? 1 : 0;
}

void DocumentTextBoxAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void DocumentTextBoxAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        setCursorPosition(cursorPosition());
}

void DocumentTextBoxAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    const auto [start, end] = std::minmax(std::max(startOffset, 0), std::max(endOffset, 0));
    Box()->SetSelStart(static_cast<std::size_t>(start));
    Box()->SetSelLength(static_cast<std::size_t>(end - start));
}

int DocumentTextBoxAccessible::cursorPosition() const
{
    return static_cast<int>(
        Box()->CharacterPosition(Box()->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)));
}

void DocumentTextBoxAccessible::setCursorPosition(int position)
{
    Box()->SetSelStart(static_cast<std::size_t>(std::max(position, 0)));
}

QString DocumentTextBoxAccessible::text(int startOffset, int endOffset) const
{
    const int count = characterCount();
    startOffset = std::clamp(startOffset, 0, count);
    endOffset = endOffset < 0 ? count : std::clamp(endOffset, startOffset, count);
    if (startOffset == endOffset)
        return {};
    const long start = Box()->BytePosition(static_cast<std::size_t>(startOffset));
    const long end = Box()->BytePosition(static_cast<std::size_t>(endOffset));
    const auto pointer = Box()->SendScintilla(
        QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), end - start);
    const auto *bytes = reinterpret_cast<const char *>(static_cast<std::intptr_t>(pointer));
    return QString::fromUtf8(bytes, end - start);
}

int DocumentTextBoxAccessible::characterCount() const
{
    return static_cast<int>(Box()->Length());
}

std::pair<int, int> DocumentTextBoxAccessible::PieceAt(int offset,
                                                       QAccessible::TextBoundaryType type) const
{
    const int count = characterCount();
    if (type == QAccessible::NoBoundary)
        return {0, count};
    if (type == QAccessible::CharBoundary)
        return {offset, std::min(offset + 1, count)};
    const long line = Box()->SendScintilla(QsciScintillaBase::SCI_LINEFROMINDEXPOSITION,
                                           static_cast<unsigned long>(offset),
                                           Utf16Index);
    const auto lineStart
        = static_cast<int>(Box()->SendScintilla(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE,
                                                static_cast<unsigned long>(line),
                                                Utf16Index));
    const long lineCount = Box()->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
    const int lineEnd
        = line + 1 < lineCount
              ? static_cast<int>(Box()->SendScintilla(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE,
                                                      static_cast<unsigned long>(line + 1),
                                                      Utf16Index))
              : count;
    if (type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary)
        return {lineStart, lineEnd};

    const int windowStart = std::max(lineStart, offset - SearchWindow);
    const int windowEnd = std::min(lineEnd, offset + SearchWindow);
    const QString window = text(windowStart, windowEnd);
    QTextBoundaryFinder finder(FinderType(type), window);
    finder.setPosition(offset - windowStart);
    const auto start = finder.isAtBoundary() ? finder.position() : finder.toPreviousBoundary();
    finder.setPosition(std::max<qsizetype>(start, 0));
    const auto end = finder.toNextBoundary();
    return {windowStart + static_cast<int>(std::max<qsizetype>(start, 0)),
            end < 0 ? windowEnd : windowStart + static_cast<int>(end)};
}

QString
DocumentTextBoxAccessible::Piece(std::pair<int, int> piece, int *startOffset, int *endOffset) const
{
    *startOffset = piece.first;
    *endOffset = piece.second;
    return text(piece.first, piece.second);
}

QString DocumentTextBoxAccessible::textAtOffset(int offset,
                                                QAccessible::TextBoundaryType boundaryType,
                                                int *startOffset,
                                                int *endOffset) const
{
    const int count = characterCount();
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
    const int start = PieceAt(std::min(offset, count - 1), boundaryType).first;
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
    const int end = PieceAt(offset, boundaryType).second;
    if (end >= count) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return Piece(PieceAt(end, boundaryType), startOffset, endOffset);
}

QRect DocumentTextBoxAccessible::characterRect(int offset) const
{
    DocumentTextBox *box = Box();
    const auto byte
        = static_cast<unsigned long>(box->BytePosition(static_cast<std::size_t>(offset)));
    const long x = box->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, byte);
    const long y = box->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, byte);
    const long next = box->SendScintilla(QsciScintillaBase::SCI_POSITIONAFTER, byte);
    const long nextX = box->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, next);
    const long line = box->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, byte);
    const long height
        = box->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, static_cast<unsigned long>(line));
    const QPoint topLeft
        = box->viewport()->mapToGlobal(QPoint(static_cast<int>(x), static_cast<int>(y)));
    const int width = nextX > x ? static_cast<int>(nextX - x) : 1;
    return {topLeft, QSize(width, static_cast<int>(height))};
}

int DocumentTextBoxAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = Box()->viewport()->mapFromGlobal(point);
    const long byte = Box()->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMPOINTCLOSE,
                                           static_cast<unsigned long>(local.x()),
                                           static_cast<long>(local.y()));
    return byte < 0 ? -1 : static_cast<int>(Box()->CharacterPosition(byte));
}

void DocumentTextBoxAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    const long start = Box()->BytePosition(static_cast<std::size_t>(std::max(startIndex, 0)));
    const long end = Box()->BytePosition(static_cast<std::size_t>(std::max(endIndex, 0)));
    Box()->SendScintilla(
        QsciScintillaBase::SCI_SCROLLRANGE, static_cast<unsigned long>(end), start);
}

QString DocumentTextBoxAccessible::attributes(int, int *startOffset, int *endOffset) const
{
    // One font and one pair of colours for the whole box.
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void DocumentTextBoxAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void DocumentTextBoxAccessible::insertText(int offset, const QString &text)
{
    replaceText(offset, offset, text);
}

void DocumentTextBoxAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    setSelection(0, startOffset, endOffset);
    Box()->SetSelText(
        core::FromUtf16(reinterpret_cast<const char16_t *>(text.utf16()), text.size()));
}

} // namespace platform
