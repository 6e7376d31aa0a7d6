// The model behind every text box: a text with one selection and a change notification.
// Commands reach documents only through this interface, so they run unchanged on the in-memory
// buffer of the tests and on the document of a document window. How a box shows the text is
// TextLook's; the focus is Focusable's.
#pragma once

#include "core/TextFormat.h"
#include "core/Utf8.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace core {

// Text, SelText and their assignments are bytes in the buffer's Encoding: in Windows-1252 one
// byte is one character, in UTF-8 one code point (one to four bytes) is. SelStart and SelLength
// count characters; Length counts bytes. ByteOffset and CharacterPosition convert between the
// two. A line break is LineBreak().
// Invariant: SelStart() + SelLength() <= CharacterCount().
class EditBuffer
{
public:
    virtual ~EditBuffer() = default;

    virtual TextEncoding Encoding() const { return TextEncoding::Windows1252; }
    // What enters for a line break: "\n" in an LF document, else "\r\n".
    virtual std::string_view LineBreak() const { return "\r\n"; }
    // The characters that begin before byte offset (clamped to the end); an offset inside a
    // code point counts it, as its end would.
    // The defaults read a copy of the text: a buffer with a faster way overrides them.
    virtual std::size_t CharacterPosition(std::size_t offset) const
    {
        return CharacterPositionIn(Text(), Encoding(), offset);
    }
    // The byte offset of character position (clamped to the end).
    virtual std::size_t ByteOffset(std::size_t position) const
    {
        return ByteOffsetIn(Text(), Encoding(), position);
    }
    std::size_t CharacterCount() const { return CharacterPosition(Length()); }

    virtual std::string Text() const = 0;
    // The whole text without a copy, for the engine's searches and counts; valid until the next
    // change of the text or call of TextView. Not const: a buffer may rearrange its bytes to
    // give them in one piece. A box that holds no contiguous bytes keeps a copy here.
    virtual std::string_view TextView()
    {
        m_textCopy = Text();
        return m_textCopy;
    }
    // Replaces the whole text; caret 0, nothing selected; fires Change.
    virtual void SetText(const std::string &text) = 0;
    virtual std::size_t Length() const = 0;

    // In characters, as is SelLength.
    virtual std::size_t SelStart() const = 0;
    // Moves the caret (clamped to the end) and empties the selection; no Change.
    virtual void SetSelStart(std::size_t start) = 0;
    virtual std::size_t SelLength() const = 0;
    // Selects from SelStart, clamped to the end; no Change.
    virtual void SetSelLength(std::size_t length) = 0;

    virtual std::string SelText() const = 0;
    // Replaces the selection (or inserts at the caret); caret after the text, nothing selected;
    // fires Change.
    virtual void SetSelText(const std::string &text) = 0;

    // Called once after every change of the text, by the user or by an assignment. An assignment
    // that leaves the text exactly as it was does not call it.
    void SetChangeHandler(std::function<void()> handler) { m_change = std::move(handler); }

protected:
    static std::size_t
    CharacterPositionIn(std::string_view text, TextEncoding encoding, std::size_t offset)
    {
        offset = std::min(offset, text.size());
        return encoding == TextEncoding::Utf8 ? CountCodePoints(text.substr(0, offset)) : offset;
    }
    static std::size_t
    ByteOffsetIn(std::string_view text, TextEncoding encoding, std::size_t position)
    {
        if (encoding == TextEncoding::Utf8)
            return AdvanceCodePoints(text, 0, position);
        return std::min(position, text.size());
    }
    // a + b, or the largest size where that would wrap: lengths may be "all the rest".
    static constexpr std::size_t AddClamped(std::size_t a, std::size_t b)
    {
        return b > static_cast<std::size_t>(-1) - a ? static_cast<std::size_t>(-1) : a + b;
    }

    void NotifyChange()
    {
        if (m_change)
            m_change();
    }

private:
    std::function<void()> m_change;
    mutable std::string m_textCopy;
};

} // namespace core
