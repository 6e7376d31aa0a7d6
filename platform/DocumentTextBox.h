// The document window's text box: a view of our own over the document's bytes (UTF-8 or
// Windows-1252, in the document's line breaks), wrapped at the box's width. It holds the document
// with its edit, kept and selection handlers, and follows whoever changes the text or the
// selection (Change is left to its window). The look and the focus are the box's own.
#pragma once

#include "core/Focusable.h"
#include "core/TextDocument.h"
#include "core/TextLook.h"
#include "core/WrapLayout.h"
#include "platform/DocumentTextBoxAccessible.h"
#include "platform/FontAdvances.h"
#include "platform/FontAdvancesCache.h"
#include "platform/TextViewContextMenu.h"
#include "platform/TextViewKeys.h"
#include "platform/TextViewMouse.h"
#include "platform/TextViewPainter.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QMimeData>
#include <QString>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class DocumentTextBox final : public QAbstractScrollArea,
                              public core::TextLook,
                              public core::Focusable,
                              public TextViewMouse::View,
                              public TextViewKeyTarget,
                              public TextViewMenuTarget,
                              public DocumentTextBoxAccessible::View
{
    Q_OBJECT
public:
    explicit DocumentTextBox(QWidget *parent = nullptr);
    // Measures its fonts through fonts, which the boxes of one program share.
    explicit DocumentTextBox(std::shared_ptr<FontAdvancesCache> fonts, QWidget *parent = nullptr);
    DocumentTextBox(const DocumentTextBox &) = delete;
    DocumentTextBox &operator=(const DocumentTextBox &) = delete;
    ~DocumentTextBox() override;

    // Brings the box's document window forward and gives the box the keyboard focus.
    void SetFocus() override;
    core::Color BackColor() const override { return m_backColor; }
    void SetBackColor(core::Color color) override;
    core::Color ForeColor() const override { return m_foreColor; }
    void SetForeColor(core::Color color) override;
    core::FontRecord Font() const override { return m_font; }
    void SetFontName(const std::string &name) override;
    void SetFontBold(bool bold) override;
    void SetFontItalic(bool italic) override;
    void SetFontSize(float points) override;

    // Takes a file's text over without a copy, without an undo step and without Change; without
    // a format, as a Windows-1252 CR LF file.
    void LoadText(std::string &&text);
    void LoadText(std::string &&text, const core::TextFormat &format);
    // A file's text as ReadFileText gives it, with its lines when the read found them.
    void LoadText(core::FileText &&file);
    // Told every change of the document's bytes, Load's too, after the box has taken it in; it
    // must not throw.
    void SetEditListener(std::function<void(const core::TextEdit &)> listener)
    {
        m_editListener = std::move(listener);
    }
    // Told after every change of the selection or the caret (the document's selection handler),
    // once the box has shown it; it must not throw.
    void SetSelectionListener(std::function<void()> listener)
    {
        m_selectionListener = std::move(listener);
    }
    // True while typing overwrites (the Insert key toggles it).
    bool IsOverwriting() const override { return m_overwriting; }
    void SetOverwriting(bool overwriting) override;

    // The document the box shows: commands act on it, and the box follows.
    core::TextDocument &Document() { return m_document; }
    const core::TextDocument &Document() const override { return m_document; }
    const core::WrapLayout &Layout() const override { return m_layout; }
    QWidget &Viewport() const override { return *viewport(); }

    // --- Geometry, in viewport coordinates.
    // The cell of the character at position (at the end of a line: a cell as wide as a space).
    QRect CharacterRect(std::size_t position) const override;
    // The position whose character boundary is nearest to point (rows above and below clamp).
    std::size_t PositionAt(QPoint point) const override;
    void ScrollToPosition(std::size_t position) override;
    int RowHeight() const override;
    // The rows that fit in the viewport, at least 1.
    std::size_t PageRows() const override;

    // --- What keys, the mouse, the menu and drops do.
    // Moves the caret; extend keeps the anchor (a selection grows or shrinks).
    void MoveCaret(std::size_t position, bool extend) override;
    void Select(std::size_t anchor, std::size_t caret) override;
    // Text from the user (typed, pasted, dropped, composed): one conversion for all of them
    // (InsertedText), into the document's encoding and line breaks. Typing overwrites the next
    // characters in overwrite mode and groups into one undo step.
    void TypeText(const QString &text) override;
    void InsertUserText(const QString &text) override;
    void RemoveByUser(std::size_t start, std::size_t length) override;
    void Cut() override;
    void Copy() override;
    void Paste() override;
    void DeleteSelection() override;
    void SelectAll() override;
    void Undo() override;
    void Redo() override;
    // The row (visual line) of the caret, and the x it keeps while moving up and down.
    std::size_t CaretRow() const override;
    std::int64_t GoalX() const override;
    void SetGoalX(std::int64_t x) override { m_goalX = x; }
    // Scrolls by rows (negative: up), keeping the last row at the bottom at most.
    void ScrollRows(long long rows) override;
    // The characters of [start, start + length) as the box shows them.
    QString ShownText(std::size_t start, std::size_t length) const;
    // Text from outside in the document's encoding and line breaks.
    std::string EnteredText(QStringView text) const;
    bool CanPaste() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    // What a drag of the selection carries: its text, and a mark by which a drop back into this
    // box knows to move it.
    std::unique_ptr<QMimeData> SelectionDragData() const override;

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dragLeaveEvent(QDragLeaveEvent *e) override;
    void dropEvent(QDropEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void timerEvent(QTimerEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    struct Selection
    {
        std::size_t anchor = 0;
        std::size_t caret = 0;
    };
    Selection CurrentSelection() const;
    // The document's selection handler: repaints what the change of the selection changed since
    // the box last showed it, keeps the caret in view and tells who listens.
    void AfterSelection() noexcept;
    void FollowSelection(Selection before, Selection now);
    void PaintViewport(const QPaintEvent &e);
    void OnTimer(QTimerEvent &e);
    // Takes the edit into the layout and notes what it asks of the screen. Only the layout's
    // own OnEdit may throw (and then changes nothing): nothing after it allocates, so the
    // document keeps the edit whenever the layout does.
    void OnEdit(const core::TextEdit &edit);
    // What the last edit asks of the screen: the rows shown wrapped, the rows it changed
    // repainted, assistive tools told. Runs once the document has kept the edit; out of memory,
    // it repaints everything and the program's message follows.
    void FollowEdit() noexcept;
    void RepaintEditedRows(const core::TextEdit &edit, std::size_t oldTop, std::size_t oldCount);
    void ApplyColors();
    void ApplyFont();
    void ApplyMetrics();
    // The rows about to be shown are wrapped before they are painted; the rest in idle time.
    bool WrapVisibleRows();
    void QueueBackgroundWrapping();
    void QueueScrollBarUpdate();
    void UpdateScrollBar();
    std::size_t TopRow() const;
    void SetTopRow(std::size_t row);
    void EnsureCaretVisible();
    void UpdateRows(std::size_t firstRow, std::size_t lastRow);
    QRectF CaretRect() const;
    void RestartBlinking();
    void QueueSelectionClipboard();
    QByteArray OwnDragTag() const;
    // The UTF-16 units Qt counts for the characters of [start, end).
    std::size_t UnitsBetween(std::size_t start, std::size_t end) const;
    void TakeInputMethodEvent(const QInputMethodEvent &e);
    void FollowDrag(QDragMoveEvent &e);
    void TakeDrop(QDropEvent &e);
    // Runs a user's edit: one that fails for lack of memory leaves the text as it was.
    template<typename Edit>
    void Guarded(Edit &&edit);

    core::TextDocument m_document;
    core::WrapLayout m_layout;
    core::Color m_backColor = core::Color::WindowBackground();
    core::Color m_foreColor = core::Color::WindowText();
    core::FontRecord m_font;
    QFont m_viewFont;
    std::shared_ptr<FontAdvancesCache> m_fonts;
    std::shared_ptr<const FontAdvances> m_advances;
    TextViewMouse m_mouse;
    QColor m_back;
    QColor m_fore;
    std::size_t m_topPosition = 0; // the first character of the top row
    std::int64_t m_goalX = -1;     // -1: the caret's own x
    bool m_overwriting = false;
    bool m_caretShown = true;
    bool m_scrollBarQueued = false;
    bool m_wrapQueued = false;
    bool m_settingScrollBar = false;
    bool m_selectionClipboardQueued = false;
    std::optional<std::size_t> m_dropPosition; // where a drag over the box would drop
    QBasicTimer m_blink;
    QBasicTimer m_gapMover;
    Preedit m_preedit; // what an input method composes, not yet in the document
    std::function<void(const core::TextEdit &)> m_editListener;
    std::function<void()> m_selectionListener;
    Selection m_shownSelection; // what the screen shows
    // The rows shown before an edit, [start, end) each, to repaint only those it changed.
    std::vector<std::pair<std::size_t, std::size_t>> m_oldRows;
    // An edit the layout has and the screen does not yet follow (FollowEdit).
    struct PendingEdit
    {
        core::TextEdit edit;
        std::size_t oldTop = 0;
        std::size_t oldCount = 0;
        bool rowsKept = false; // m_oldRows holds the rows shown before it
    };
    std::optional<PendingEdit> m_pendingEdit;
};

} // namespace platform
