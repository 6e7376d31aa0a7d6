// The gap buffer. The gap grows with the text (a sixteenth of it, between 64 KiB and 16 MiB),
// so that a paste of some size or a run of typing seldom copies the whole text.
#include "core/GapBuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace core {

namespace {

// A text up to 1 MiB gets the 64 KiB minimum, one of 16 MiB gets 1 MiB, and from 256 MiB on the
// gap stays at 16 MiB.
std::size_t GapFor(std::size_t length)
{
    return std::clamp<std::size_t>(length / 16, 64 * 1024, 16 * 1024 * 1024);
}

} // namespace

void GapBuffer::Copy(std::size_t start, std::size_t length, char *out) const
{
    // The part in front of the gap; 0 when start lies at or past the gap, so that the subtraction
    // cannot wrap.
    const std::size_t before = start < m_gapStart ? std::min(length, m_gapStart - start) : 0;
    if (before > 0)
        std::memcpy(out, m_store.data() + start, before);
    // A range that straddles the gap has start + before equal to m_gapStart here, so adding
    // m_gapLength lands on the first byte behind the gap.
    if (length > before)
        std::memcpy(out + before, m_store.data() + start + before + m_gapLength, length - before);
}

bool GapBuffer::Equals(std::size_t start, std::string_view text) const
{
    const auto [before, after] = Pieces();
    if (start < before.size()) {
        const std::size_t inBefore = std::min(text.size(), before.size() - start);
        if (before.substr(start, inBefore) != text.substr(0, inBefore))
            return false;
        text.remove_prefix(inBefore);
        start = before.size();
    }
    // After a match in the first piece start is its size, so the rest is compared from the second
    // piece's beginning. A start past the text's end would make substr throw.
    return after.substr(start - before.size(), text.size()) == text;
}

std::string_view GapBuffer::MoveGapAside() noexcept
{
    const std::size_t length = Length();
    MoveGap(m_gapStart <= length - m_gapStart ? 0 : length);
    // With the gap at the front the text begins right behind it, otherwise at the store's first
    // byte.
    return std::string_view(m_store).substr(m_gapStart == 0 ? m_gapLength : 0, length);
}

bool GapBuffer::Holds(std::string_view view) const
{
    const auto begin = reinterpret_cast<std::uintptr_t>(m_store.data());
    const auto at = reinterpret_cast<std::uintptr_t>(view.data());
    // Compared as integers, since ordering pointers into unrelated memory with < is unspecified.
    // The gap's own bytes count as held.
    return !view.empty() && at >= begin && at < begin + m_store.size();
}

void GapBuffer::Reserve(std::size_t length)
{
    const std::size_t current = Length();
    if (length <= current + m_gapLength)
        return;
    // The growth is added on top of the spare gap: from 1000 to 5000 bytes it is 65536 + 4000,
    // which leaves 65536 once the text has grown. The new store is built aside, so a failed
    // allocation leaves the buffer as it was.
    const std::size_t gap = GapFor(length) + (length - current);
    std::string grown;
    grown.reserve(current + gap);
    grown.append(m_store, 0, m_gapStart);
    grown.append(gap, '\0');
    grown.append(m_store, m_gapStart + m_gapLength);
    m_store.swap(grown);
    m_gapLength = gap;
}

// Only the bytes between the old and the new place move, across the gap; the two ranges overlap
// when the distance exceeds the gap, hence memmove.
void GapBuffer::MoveGap(std::size_t position) noexcept
{
    char *data = m_store.data();
    if (position < m_gapStart)
        std::memmove(data + position + m_gapLength, data + position, m_gapStart - position);
    else if (position > m_gapStart)
        std::memmove(data + m_gapStart, data + m_gapStart + m_gapLength, position - m_gapStart);
    m_gapStart = position;
}

bool GapBuffer::MoveGapToward(std::size_t position, std::size_t maxBytes) noexcept
{
    position = std::min(position, Length());
    if (position < m_gapStart)
        MoveGap(m_gapStart - std::min(maxBytes, m_gapStart - position));
    else if (position > m_gapStart)
        MoveGap(m_gapStart + std::min(maxBytes, position - m_gapStart));
    return m_gapStart == position;
}

void GapBuffer::Replace(std::size_t position,
                        std::size_t removed,
                        std::string_view inserted) noexcept
{
    // The gap goes to whichever end of the removed bytes is nearer.
    if (m_gapStart > position + removed) {
        // With the gap at 100, replacing 5 bytes at 10 moves only bytes 15 to 99; setting
        // m_gapStart back to 10 then takes the removed bytes into the gap uncopied.
        MoveGap(position + removed);
        m_gapStart = position;
    } else {
        MoveGap(position);
    }
    m_gapLength += removed;
    if (!inserted.empty()) // an empty view may hold no pointer, which memcpy must not get
        std::memcpy(m_store.data() + m_gapStart, inserted.data(), inserted.size());
    m_gapStart += inserted.size();
    // Unsigned, so it would wrap if inserted were longer than the gap with the removed bytes
    // added.
    m_gapLength -= inserted.size();
}

void GapBuffer::Adopt(std::string &&text) noexcept
{
    const std::size_t length = text.size();
    m_store = std::move(text);
    m_store.resize(m_store.capacity()); // within capacity: no allocation
    m_gapStart = length;
    m_gapLength = m_store.size() - length;
}

std::string GapBuffer::Release() noexcept
{
    const std::size_t length = Length();
    // With the gap last, the resize cuts off nothing but the gap.
    MoveGap(length);
    m_store.resize(length);
    std::string bytes = std::move(m_store);
    // A moved-from string has an unspecified value; Length needs the store empty to match the zero
    // gap.
    m_store.clear();
    m_gapStart = 0;
    m_gapLength = 0;
    return bytes;
}

void GapBuffer::Swap(GapBuffer &other) noexcept
{
    m_store.swap(other.m_store);
    std::swap(m_gapStart, other.m_gapStart);
    std::swap(m_gapLength, other.m_gapLength);
}

} // namespace core
