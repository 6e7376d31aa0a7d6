// A sorted sequence of 32-bit text positions that stays cheap to edit where the last edit was:
// the entries live in a gap vector, and a shift of every entry after an edit is kept pending
// from a step index on, so typing does not touch the million entries after the caret. Holds the
// line starts of a document and the starts of its visual lines.
#pragma once

#include "core/UninitializedAllocator.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace core {

class PositionIndex
{
public:
    // Room that is reserved and not yet written stays untouched memory.
    using Entries = std::vector<std::uint32_t, UninitializedAllocator<std::uint32_t>>;

    PositionIndex() = default;
    explicit PositionIndex(Entries &&entries);

    std::size_t Size() const { return m_data.size() - m_gapLength; }
    std::uint32_t At(std::size_t index) const
    {
        const std::uint32_t stored = m_data[index < m_gapStart ? index : index + m_gapLength];
        return index < m_stepAt ? stored : stored + m_step;
    }
    // The last index whose entry is <= position; 0 when there is none.
    std::size_t Find(std::uint64_t position) const;
    // The first index whose entry is >= position; Size() when there is none.
    std::size_t LowerBound(std::uint64_t position) const;

    // Room for count more entries, so that Insert of up to that many cannot throw.
    void Reserve(std::size_t count);
    // How many entries Insert can open without Reserve.
    std::size_t Spare() const { return m_gapLength; }
    // Opens count entries at index (set them with Set); needs the room (Reserve).
    void Insert(std::size_t index, std::size_t count) noexcept;
    void Set(std::size_t index, std::uint32_t position) noexcept;
    void Erase(std::size_t index, std::size_t count) noexcept;
    // Adds delta to every entry from index on (wrapping arithmetic keeps a pending negative
    // shift exact).
    void Shift(std::size_t index, std::int64_t delta) noexcept;

    void Swap(PositionIndex &other) noexcept;

private:
    std::size_t Physical(std::size_t index) const
    {
        return index < m_gapStart ? index : index + m_gapLength;
    }
    void MoveGap(std::size_t index) noexcept;
    void MoveStep(std::size_t index) noexcept;
    void AddToRange(std::size_t first, std::size_t end, std::uint32_t delta) noexcept;

    Entries m_data; // the entries with a gap of m_gapLength at m_gapStart
    std::size_t m_gapStart = 0;
    std::size_t m_gapLength = 0;
    std::size_t m_stepAt = 0; // entries from here on wait for m_step
    std::uint32_t m_step = 0;
};

} // namespace core
