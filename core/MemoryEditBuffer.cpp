// The in-memory EditBuffer: clamping, caret placement and the Change rule of every text box.
#include "core/MemoryEditBuffer.h"

#include <algorithm>

namespace core {

MemoryEditBuffer::MemoryEditBuffer(std::string text, TextEncoding encoding)
    : m_text(std::move(text))
    , m_encoding(encoding)
{}

void MemoryEditBuffer::SetText(const std::string &text)
{
    // The selection is reset even when the text is the same, but then no change is notified.
    m_selStart = 0;
    m_selLength = 0;
    if (text == m_text)
        return;
    m_text = text;
    NotifyChange();
}

void MemoryEditBuffer::SetSelStart(std::size_t start)
{
    m_selStart = ByteOffset(start);
    m_selLength = 0;
}

std::size_t MemoryEditBuffer::SelLength() const
{
    return CharacterPosition(m_selStart + m_selLength) - CharacterPosition(m_selStart);
}

void MemoryEditBuffer::SetSelLength(std::size_t length)
{
    // The new end is found in characters and turned back into bytes, since the stored length is in
    // bytes.
    m_selLength = ByteOffset(AddClamped(CharacterPosition(m_selStart), length)) - m_selStart;
}

void MemoryEditBuffer::SetSelText(const std::string &text)
{
    const bool same = m_text.compare(m_selStart, m_selLength, text) == 0;
    // Putting in what is selected already moves the caret behind it but is no change. The notice
    // comes last, so a listener finds text and caret settled.
    if (!same)
        m_text.replace(m_selStart, m_selLength, text);
    m_selStart += text.size();
    m_selLength = 0;
    if (!same)
        NotifyChange();
}

} // namespace core
