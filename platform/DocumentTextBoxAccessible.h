// What assistive technology reads of the document text box and how it edits the text. An offset
// counts UTF-16 units, as Qt does: a Windows-1252 byte is one, a UTF-8 character one, or two
// above U+FFFF.
#pragma once

#include <QAccessibleEditableTextInterface>
#include <QAccessibleWidget>
#include <cstddef>
#include <utility>

namespace core {
class TextDocument;
class WrapLayout;
} // namespace core

namespace platform {

class DocumentTextBoxAccessible final : public QAccessibleWidget,
                                        public QAccessibleTextInterface,
                                        public QAccessibleEditableTextInterface
{
public:
    // What the interface reads of the text view and asks of it; the view implements it.
    class View
    {
    public:
        virtual const core::TextDocument &Document() const = 0;
        virtual const core::WrapLayout &Layout() const = 0;
        virtual QWidget &Viewport() const = 0;
        // In viewport coordinates, as is PositionAt's point.
        virtual QRect CharacterRect(std::size_t position) const = 0;
        virtual std::size_t PositionAt(QPoint point) const = 0;
        virtual void ScrollToPosition(std::size_t position) = 0;
        virtual void MoveCaret(std::size_t position, bool extend) = 0;
        virtual void Select(std::size_t anchor, std::size_t caret) = 0;
        virtual void DeleteSelection() = 0;
        virtual void InsertUserText(const QString &text) = 0;

    protected:
        ~View() = default;
    };

    // widget is the view's own.
    DocumentTextBoxAccessible(QWidget *widget, View &view);

    void *interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset,
                             QAccessible::TextBoundaryType boundaryType,
                             int *startOffset,
                             int *endOffset) const override;
    QString textAfterOffset(int offset,
                            QAccessible::TextBoundaryType boundaryType,
                            int *startOffset,
                            int *endOffset) const override;
    QString textAtOffset(int offset,
                         QAccessible::TextBoundaryType boundaryType,
                         int *startOffset,
                         int *endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    // QAccessibleEditableTextInterface: the text enters as typed text does (Windows-1252 with
    // "?" for the rest, CR LF for every line end), as one undo step.
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

    // True when [start, end) is not the selection last told to assistive technology; it is now.
    bool NoteSelection(std::size_t start, std::size_t end);

private:
    View *Box() const { return &m_view; }
    // The [start, end) of the piece of the given kind that holds offset. A line is a visual
    // line of the box, a paragraph a line of the text; both keep their line break.
    std::pair<int, int> PieceAt(int offset, QAccessible::TextBoundaryType boundaryType) const;
    QString Piece(std::pair<int, int> piece, int *startOffset, int *endOffset) const;

    View &m_view;
    std::pair<std::size_t, std::size_t> m_toldSelection{0, 0};
};

// What listening assistive technology is told as the text and the caret change; nothing happens
// while none listens. Called after the change (from the document's edit handler: the removal,
// then the insertion of one TextEdit), with the document's positions and lengths. A removal's
// characters are gone by then, so it tells their place and their number in UTF-16 units (as the
// document counted them before they went), with spaces standing for them, as Qt's own text
// widgets do. AnnounceCaret tells the selection too when it changed, before the caret.
// The events come from box, the widget that shows document.
void AnnounceRemoval(QWidget &box,
                     const core::TextDocument &document,
                     std::size_t position,
                     std::size_t units);
void AnnounceInsertion(QWidget &box,
                       const core::TextDocument &document,
                       std::size_t position,
                       std::size_t length);
void AnnounceCaret(QWidget &box, const core::TextDocument &document);

} // namespace platform
