// The bytes of a document with a gap at the last edit, so that typing moves nothing. Growing
// keeps the capacity it reached, so taking an edit back never needs memory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace core {

class GapBuffer
{
public:
    GapBuffer() = default;
    GapBuffer(const GapBuffer &) = delete;
    GapBuffer &operator=(const GapBuffer &) = delete;

    std::size_t Length() const { return m_store.size() - m_gapLength; }
    char At(std::size_t position) const
    {
        return m_store[position < m_gapStart ? position : position + m_gapLength];
    }
    void Copy(std::size_t start, std::size_t length, char *out) const;
    // True when the bytes from start on are text (which must fit in the buffer).
    bool Equals(std::size_t start, std::string_view text) const;
    // The bytes before the gap and the bytes after it.
    std::pair<std::string_view, std::string_view> Pieces() const
    {
        return {std::string_view(m_store.data(), m_gapStart),
                std::string_view(m_store.data() + m_gapStart + m_gapLength,
                                 m_store.size() - m_gapStart - m_gapLength)};
    }
    // All bytes in one piece: moves the gap to the nearer end of the text, which moves up to
    // half the text and ends every view into the buffer taken before (Pieces, an earlier one).
    std::string_view MoveGapAside() noexcept;
    // True when view points into this buffer's memory.
    bool Holds(std::string_view view) const;

    // Room for a text of length bytes, so that Replace up to that length cannot throw.
    void Reserve(std::size_t length);
    // Needs the room (Reserve); inserted must not point into this buffer.
    void Replace(std::size_t position, std::size_t removed, std::string_view inserted) noexcept;
    // Takes over the bytes of text; its spare capacity becomes the gap.
    void Adopt(std::string &&text) noexcept;
    // Gives the bytes back, the gap closed, and leaves the buffer empty.
    std::string Release() noexcept;
    void Swap(GapBuffer &other) noexcept;

    // Moves the gap at most maxBytes toward position; true when it is there.
    bool MoveGapToward(std::size_t position, std::size_t maxBytes) noexcept;

private:
    void MoveGap(std::size_t position) noexcept;

    // The bytes, the gap included: the store's size is the buffer's capacity.
    std::string m_store;
    std::size_t m_gapStart = 0;
    std::size_t m_gapLength = 0;
};

} // namespace core
