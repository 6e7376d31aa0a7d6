// What assistive technology reads of the document text box. Every offset goes through the box's
// line index, so a screen reader costs no more on a 50 MB document than on a short one.
#pragma once

#include <QAccessibleEditableTextInterface>
#include <QAccessibleWidget>
#include <utility>

namespace platform {

class DocumentTextBox;

class DocumentTextBoxAccessible final : public QAccessibleWidget,
                                        public QAccessibleTextInterface,
                                        public QAccessibleEditableTextInterface
{
public:
    explicit DocumentTextBoxAccessible(DocumentTextBox *box);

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

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

private:
    DocumentTextBox *Box() const;
    // The [start, end) of the piece of the given kind that holds offset.
    std::pair<int, int> PieceAt(int offset, QAccessible::TextBoundaryType boundaryType) const;
    QString Piece(std::pair<int, int> piece, int *startOffset, int *endOffset) const;
};

// What assistive technology is told as the text and the caret change; each is called only while
// it listens (QAccessible::isActive()). Positions and lengths are the box's bytes.
void AnnounceRemoval(DocumentTextBox &box, long position, long length);
void AnnounceInsertion(DocumentTextBox &box, long position, long length);
void AnnounceCaret(DocumentTextBox &box);

// Installs the factory that gives every document text box the interface above. Called by each
// box's constructor; installs once.
void InstallDocumentTextBoxAccessibility();

} // namespace platform
