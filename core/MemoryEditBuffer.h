// An EditBuffer held in memory: the model of every text box, for window-free commands and tests.
// It is its own box as well: it keeps a look and counts the requests for the focus.
#pragma once

#include "core/EditBuffer.h"
#include "core/Focusable.h"
#include "core/TextLook.h"

namespace core {

class MemoryEditBuffer final : public EditBuffer, public TextLook, public Focusable
{
public:
    MemoryEditBuffer() = default;
    // Windows-1252 unless told: every byte one character.
    explicit MemoryEditBuffer(std::string text, TextEncoding encoding = TextEncoding::Windows1252);
    MemoryEditBuffer(const MemoryEditBuffer &) = delete;
    MemoryEditBuffer &operator=(const MemoryEditBuffer &) = delete;

    std::string Text() const override { return m_text; }
    std::string_view TextView() override { return m_text; }
    void SetText(const std::string &text) override;
    std::size_t Length() const override { return m_text.size(); }
    TextEncoding Encoding() const override { return m_encoding; }
    std::size_t CharacterPosition(std::size_t offset) const override
    {
        return CharacterPositionIn(m_text, m_encoding, offset);
    }
    std::size_t ByteOffset(std::size_t position) const override
    {
        return ByteOffsetIn(m_text, m_encoding, position);
    }

    std::size_t SelStart() const override { return CharacterPosition(m_selStart); }
    void SetSelStart(std::size_t start) override;
    std::size_t SelLength() const override;
    void SetSelLength(std::size_t length) override;

    std::string SelText() const override { return m_text.substr(m_selStart, m_selLength); }
    void SetSelText(const std::string &text) override;

    void SetFocus() override { ++m_focusRequests; }
    // How often SetFocus was called: the view's side of the focus request.
    int FocusRequests() const { return m_focusRequests; }

    Color BackColor() const override { return m_backColor; }
    void SetBackColor(Color color) override { m_backColor = color; }
    Color ForeColor() const override { return m_foreColor; }
    void SetForeColor(Color color) override { m_foreColor = color; }
    FontRecord Font() const override { return m_font; }
    void SetFontName(const std::string &name) override { m_font.Name = name; }
    void SetFontBold(bool bold) override { m_font.Bold = bold; }
    void SetFontItalic(bool italic) override { m_font.Italic = italic; }
    void SetFontSize(float points) override { m_font.Size = points; }

private:
    std::string m_text;
    TextEncoding m_encoding = TextEncoding::Windows1252;
    // In bytes.
    std::size_t m_selStart = 0;
    std::size_t m_selLength = 0;
    int m_focusRequests = 0;
    Color m_backColor = Color::WindowBackground();
    Color m_foreColor = Color::WindowText();
    FontRecord m_font;
};

} // namespace core
