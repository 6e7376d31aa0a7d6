// The document window's text box: a QScintilla editor that is an EditBuffer, holding
// Windows-1252 text (one character per byte, CR LF line breaks) and staying fast on large texts.
#pragma once

#include "core/EditBuffer.h"

#include <Qsci/qsciscintilla.h>
#include <utility>

namespace platform {

class DocumentTextBox final : public QsciScintilla, public core::EditBuffer
{
    Q_OBJECT
public:
    explicit DocumentTextBox(QWidget *parent = nullptr);
    DocumentTextBox(const DocumentTextBox &) = delete;
    DocumentTextBox &operator=(const DocumentTextBox &) = delete;

    // EditBuffer
    std::string Text() const override;
    void SetText(const std::string &text) override;
    std::size_t Length() const override;
    std::size_t SelStart() const override;
    void SetSelStart(std::size_t start) override;
    std::size_t SelLength() const override;
    void SetSelLength(std::size_t length) override;
    std::string SelText() const override;
    void SetSelText(const std::string &text) override;
    void SetFocus() override;
    core::Color BackColor() const override;
    void SetBackColor(core::Color color) override;
    core::Color ForeColor() const override;
    void SetForeColor(core::Color color) override;
    core::FontRecord Font() const override;
    void SetFontName(const std::string &name) override;
    void SetFontBold(bool bold) override;
    void SetFontItalic(bool italic) override;
    void SetFontSize(float points) override;

    // Puts a file's text in without an undo step and without Change.
    void LoadText(const std::string &text);
    // True while typing overwrites (the Insert key toggles it).
    bool IsOverwriting() const;

    // Character index <-> position in the box's UTF-8 bytes, through the line index.
    long BytePosition(std::size_t character) const;
    std::size_t CharacterPosition(long byte) const;

protected:
    bool event(QEvent *e) override;
    bool viewportEvent(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    QByteArray fromMimeData(const QMimeData *source, bool &rectangular) const override;
    void changeEvent(QEvent *e) override;

private:
    void Configure();
    void OnModified(int position, int type, const char *text, int length);
    // Runs one program edit: one undo step, no user-change tracking, Change only when the
    // bytes differ.
    void ReplaceBytes(long start, long end, const std::string &utf8);
    bool BytesEqual(long start, long end, const std::string &utf8) const;
    void AnnouncePendingInsertion();
    void NoteUserEdit();
    void FlushUserEdit();
    void ApplyColors();
    void ApplyFont();

    core::Color m_backColor = core::Color::WindowBackground();
    core::Color m_foreColor = core::Color::WindowText();
    core::FontRecord m_font;
    int m_programEdits = 0; // nesting of our own edits, which report Change themselves
    int m_eventDepth = 0;   // nesting of event handlers, after which a user edit is reported
    bool m_userEditPending = false;
    bool m_flushQueued = false;
    std::pair<long, long> m_pendingInsertion{0, 0}; // bytes: position, length
};

} // namespace platform
