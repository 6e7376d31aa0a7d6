// The document window's text box: a QScintilla editor that is an EditBuffer, holding
// Windows-1252 text (one character per byte, CR LF line breaks) and staying fast on large texts.
#pragma once

#include "core/EditBuffer.h"

#include <Qsci/qsciscintilla.h>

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
};

} // namespace platform
