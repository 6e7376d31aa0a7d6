// The gap vector of positions with its pending shift. Moving the step point or the gap costs the
// distance moved, so edits near the last one are cheap; a far one pays at most once.
#include "core/PositionIndex.h"

#include <algorithm>
#include <cstring>

namespace core {

PositionIndex::PositionIndex(Entries &&entries)
    : m_data(std::move(entries))
    , m_gapStart(m_data.size())
    , m_stepAt(m_data.size())
{}

std::size_t PositionIndex::Find(std::uint64_t position) const
{
    const std::size_t after = LowerBound(position + 1);
    return after == 0 ? 0 : after - 1;
}

std::size_t PositionIndex::LowerBound(std::uint64_t position) const
{
    std::size_t low = 0;
    std::size_t high = Size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (At(middle) < position)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void PositionIndex::Reserve(std::size_t count)
{
    if (count <= m_gapLength)
        return;
    // Grow by half again, so that a run of insertions copies the entries only now and then.
    const std::size_t size = Size();
    const std::size_t gap = std::max(count, size / 2 + 64);
    Entries grown(size + gap); // the gap stays unwritten
    std::copy(
        m_data.begin(), m_data.begin() + static_cast<std::ptrdiff_t>(m_gapStart), grown.begin());
    std::copy(m_data.begin() + static_cast<std::ptrdiff_t>(m_gapStart + m_gapLength),
              m_data.end(),
              grown.begin() + static_cast<std::ptrdiff_t>(m_gapStart + gap));
    m_data.swap(grown);
    m_gapLength = gap;
}

void PositionIndex::MoveGap(std::size_t index) noexcept
{
    std::uint32_t *data = m_data.data();
    if (index < m_gapStart) {
        const std::size_t count = m_gapStart - index;
        std::memmove(data + index + m_gapLength, data + index, count * sizeof *data);
    } else if (index > m_gapStart) {
        const std::size_t count = index - m_gapStart;
        std::memmove(data + m_gapStart, data + m_gapStart + m_gapLength, count * sizeof *data);
    }
    m_gapStart = index;
}

void PositionIndex::AddToRange(std::size_t first, std::size_t end, std::uint32_t delta) noexcept
{
    for (std::size_t i = first; i < end; ++i)
        m_data[Physical(i)] += delta;
}

void PositionIndex::MoveStep(std::size_t index) noexcept
{
    const std::size_t size = Size();
    if (m_step == 0) {
    } else if (index >= m_stepAt) {
        AddToRange(m_stepAt, index, m_step);
    } else if (m_stepAt - index <= size - m_stepAt) {
        AddToRange(index, m_stepAt, 0u - m_step);
    } else {
        // Moving the point far back: cheaper to settle the entries after it.
        AddToRange(m_stepAt, size, m_step);
        m_step = 0;
    }
    m_stepAt = index;
}

void PositionIndex::Insert(std::size_t index, std::size_t count) noexcept
{
    MoveGap(index);
    m_gapStart += count;
    m_gapLength -= count;
    if (m_stepAt >= index)
        m_stepAt += count; // the new entries are set as they are
}

void PositionIndex::Set(std::size_t index, std::uint32_t position) noexcept
{
    m_data[Physical(index)] = index < m_stepAt ? position : position - m_step;
}

void PositionIndex::Erase(std::size_t index, std::size_t count) noexcept
{
    MoveGap(index);
    m_gapLength += count;
    if (m_stepAt >= index + count)
        m_stepAt -= count;
    else if (m_stepAt > index)
        m_stepAt = index;
}

void PositionIndex::Shift(std::size_t index, std::int64_t delta) noexcept
{
    if (delta == 0 || index >= Size())
        return;
    MoveStep(index);
    m_step += static_cast<std::uint32_t>(delta);
}

void PositionIndex::Swap(PositionIndex &other) noexcept
{
    m_data.swap(other.m_data);
    std::swap(m_gapStart, other.m_gapStart);
    std::swap(m_gapLength, other.m_gapLength);
    std::swap(m_stepAt, other.m_stepAt);
    std::swap(m_step, other.m_step);
}

} // namespace core
