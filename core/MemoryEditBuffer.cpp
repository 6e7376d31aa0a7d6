// The in-memory EditBuffer: clamping, caret placement and the Change rule of every text box.
#include "core/MemoryEditBuffer.h"

#include <algorithm>

namespace core {

MemoryEditBuffer::MemoryEditBuffer(std::string text)
    : m_text(std::move(text))
{}

void MemoryEditBuffer::SetText(const std::string &text)
{
    m_selStart = 0;
    m_selLength = 0;
    if (text == m_text)
        return;
    m_text = text;
    NotifyChange();
}

void MemoryEditBuffer::SetSelStart(std::size_t start)
{
    m_selStart = std::min(start, m_text.size());
    m_selLength = 0;
}

void MemoryEditBuffer::SetSelLength(std::size_t length)
{
    m_selLength = std::min(length, m_text.size() - m_selStart);
}

void MemoryEditBuffer::SetSelText(const std::string &text)
{
    const bool same = m_text.compare(m_selStart, m_selLength, text) == 0;
    if (!same)
        m_text.replace(m_selStart, m_selLength, text);
    m_selStart += text.size();
    m_selLength = 0;
    if (!same)
        NotifyChange();
}

} // namespace core
