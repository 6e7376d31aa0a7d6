// The checkpoints of a UTF-8 document's code points. Between two checkpoints the code points are
// counted on demand; an edit changes the counts of the checkpoints after it by one pending shift,
// and a stretch that typing or a paste has made long is split where it lies.
#include "core/CodePointIndex.h"

#include "core/Parallel.h"
#include "core/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace core {

namespace {

// The next code point boundary at or after offset (a byte that is not a continuation byte, or
// end).
std::size_t BoundaryFrom(const GapBuffer &bytes, std::size_t offset, std::size_t end)
{
    while (offset < end && IsContinuationByte(bytes.At(offset)))
        ++offset;
    return offset;
}

} // namespace

namespace {

// count over the bytes [start, end) of both pieces.
template<typename Count>
auto CountOver(const GapBuffer &bytes, std::size_t start, std::size_t end, Count count)
{
    decltype(count(std::string_view())) total{};
    if (start >= end)
        return total;
    const auto [before, after] = bytes.Pieces();
    if (start < before.size())
        total = total + count(before.substr(start, std::min(end, before.size()) - start));
    if (end > before.size()) {
        const std::size_t from = std::max(start, before.size()) - before.size();
        total = total + count(after.substr(from, end - before.size() - from));
    }
    return total;
}

// Both counts of bytes [start, end) in one pass.
CodePointCounts CountBoth(const GapBuffer &bytes, std::size_t start, std::size_t end)
{
    return CountOver(bytes, start, end, CountCodePointsAndUnits);
}

} // namespace

std::size_t CountCodePoints(const GapBuffer &bytes, std::size_t start, std::size_t end)
{
    return CountOver(
        bytes, start, end, [](std::string_view text) { return CountCodePoints(text); });
}

std::size_t CountUtf16Units(const GapBuffer &bytes, std::size_t start, std::size_t end)
{
    return CountOver(
        bytes, start, end, [](std::string_view text) { return CountUtf16Units(text); });
}

std::size_t
AdvanceCodePoints(const GapBuffer &bytes, std::size_t from, std::size_t count, std::size_t end)
{
    const auto [before, after] = bytes.Pieces();
    if (from < before.size()) {
        const std::string_view first = before.substr(0, std::min(end, before.size()));
        const std::size_t offset = PassCodePoints(first, from, count);
        if (offset < first.size() || end <= before.size())
            return offset;
        from = before.size();
    }
    const std::string_view second = after.substr(0, end - before.size());
    return before.size() + PassCodePoints(second, from - before.size(), count);
}

CodePointIndex::CodePointIndex()
    : m_bytes(PositionIndex::Entries{0})
    , m_codePoints(PositionIndex::Entries{0})
    , m_units(PositionIndex::Entries{0})
{}

void CodePointIndex::Build(std::string_view text, bool allAscii)
{
    if (allAscii) {
        BuildAscii(text.size());
        return;
    }
    // In parts on threads for a large file, each cut where a code point begins; the counts of a
    // part are made absolute afterwards by the code points of the parts before it.
    const std::size_t parts = ScanParts(text.size());
    struct Part
    {
        std::vector<std::uint32_t> offsets;
        std::vector<std::uint32_t> counts; // code points from the part's start
        std::vector<std::uint32_t> units;  // UTF-16 units from the part's start
        std::size_t codePoints = 0;
        std::size_t totalUnits = 0;
    };
    std::vector<Part> found(parts);
    RunParts(parts, [&](std::size_t k) {
        const std::size_t from = k == 0 ? 0 : PartBoundary(text, text.size() * k / parts);
        const std::size_t to = PartBoundary(text, text.size() * (k + 1) / parts);
        Part part;
        part.offsets.reserve((to - from) / kSpacing + 2);
        part.counts.reserve((to - from) / kSpacing + 2);
        part.units.reserve((to - from) / kSpacing + 2);
        std::size_t offset = from;
        if (from < to) {
            part.offsets.push_back(static_cast<std::uint32_t>(from));
            part.counts.push_back(0);
            part.units.push_back(0);
        }
        while (offset + kSpacing < to) {
            std::size_t next = offset + kSpacing;
            while (next < to && IsContinuationByte(text[next]))
                ++next;
            if (next >= to)
                break;
            const std::string_view stretch = text.substr(offset, next - offset);
            const CodePointCounts counts = CountCodePointsAndUnits(stretch);
            part.codePoints += counts.codePoints;
            part.totalUnits += counts.units;
            offset = next;
            part.offsets.push_back(static_cast<std::uint32_t>(offset));
            part.counts.push_back(static_cast<std::uint32_t>(part.codePoints));
            part.units.push_back(static_cast<std::uint32_t>(part.totalUnits));
        }
        const std::string_view last = text.substr(offset, std::max(offset, to) - offset);
        const CodePointCounts counts = CountCodePointsAndUnits(last);
        part.codePoints += counts.codePoints;
        part.totalUnits += counts.units;
        found[k] = std::move(part);
    });
    // The parts' entries go to their places in the whole index side by side too: put together
    // on one thread, the million entries of a gigabyte took as long as counting them.
    std::vector<std::size_t> places(parts + 1, 1); // the first entry (0) is the index's own
    std::vector<std::size_t> before(parts + 1, 0);
    std::vector<std::size_t> unitsBefore(parts + 1, 0);
    for (std::size_t k = 0; k < parts; ++k) {
        const Part &part = found[k];
        const bool first = !part.offsets.empty() && part.offsets.front() == 0;
        places[k + 1] = places[k] + part.offsets.size() - (first ? 1 : 0);
        before[k + 1] = before[k] + part.codePoints;
        unitsBefore[k + 1] = unitsBefore[k] + part.totalUnits;
    }
    PositionIndex::Entries offsets(places[parts]);
    PositionIndex::Entries counts(places[parts]);
    PositionIndex::Entries units(places[parts]);
    offsets[0] = counts[0] = units[0] = 0;
    RunParts(parts, [&](std::size_t k) {
        const Part &part = found[k];
        std::size_t place = places[k];
        for (std::size_t i = 0; i < part.offsets.size(); ++i) {
            if (part.offsets[i] == 0)
                continue; // the first entry, there already
            offsets[place] = part.offsets[i];
            counts[place] = static_cast<std::uint32_t>(before[k] + part.counts[i]);
            units[place] = static_cast<std::uint32_t>(unitsBefore[k] + part.units[i]);
            ++place;
        }
    });
    Take(std::move(offsets), std::move(counts), std::move(units), unitsBefore[parts]);
}

void CodePointIndex::BuildAscii(std::size_t size)
{
    // Every byte a code point and a UTF-16 unit: a checkpoint is its own count, and the
    // checkpoints are those the parts of the general build place, written where they go.
    const std::size_t parts = ScanParts(size);
    std::vector<std::size_t> places(parts + 1, 1); // the first entry (0) is the index's own
    for (std::size_t k = 0; k < parts; ++k) {
        const std::size_t from = size * k / parts;
        const std::size_t to = size * (k + 1) / parts;
        // from, and every kSpacing bytes after it while before to; part 0's from is entry 0.
        const std::size_t entries = from < to ? (to - from - 1) / kSpacing + 1 : 0;
        places[k + 1] = places[k] + entries - (k == 0 && entries > 0 ? 1 : 0);
    }
    PositionIndex::Entries offsets(places[parts]);
    PositionIndex::Entries counts(places[parts]);
    PositionIndex::Entries units(places[parts]);
    offsets[0] = counts[0] = units[0] = 0;
    RunParts(parts, [&](std::size_t k) {
        const std::size_t from = size * k / parts;
        std::size_t offset = k == 0 ? kSpacing : from;
        for (std::size_t place = places[k]; place < places[k + 1]; ++place, offset += kSpacing)
            offsets[place] = counts[place] = units[place] = static_cast<std::uint32_t>(offset);
    });
    Take(std::move(offsets), std::move(counts), std::move(units), size);
}

void CodePointIndex::Take(PositionIndex::Entries &&offsets,
                          PositionIndex::Entries &&counts,
                          PositionIndex::Entries &&units,
                          std::size_t totalUnits)
{
    PositionIndex built(std::move(offsets));
    PositionIndex builtCounts(std::move(counts));
    PositionIndex builtUnits(std::move(units));
    m_bytes.Swap(built);
    m_codePoints.Swap(builtCounts);
    m_units.Swap(builtUnits);
    m_totalUnits = totalUnits;
}

void CodePointIndex::Swap(CodePointIndex &other) noexcept
{
    m_bytes.Swap(other.m_bytes);
    m_codePoints.Swap(other.m_codePoints);
    m_units.Swap(other.m_units);
    std::swap(m_totalUnits, other.m_totalUnits);
}

std::size_t CodePointIndex::StretchEnd(const GapBuffer &bytes, std::size_t index) const
{
    return index + 1 < m_bytes.Size() ? m_bytes.At(index + 1) : bytes.Length();
}

std::size_t CodePointIndex::Before(const GapBuffer &bytes,
                                   std::size_t offset,
                                   const PositionIndex &counts,
                                   Counter count) const
{
    offset = std::min(offset, bytes.Length());
    const std::size_t index = m_bytes.Find(offset);
    return counts.At(index) + count(bytes, m_bytes.At(index), offset);
}

std::size_t CodePointIndex::CodePointsBefore(const GapBuffer &bytes, std::size_t offset) const
{
    return Before(bytes, offset, m_codePoints, CountCodePoints);
}

std::size_t CodePointIndex::ByteOffset(const GapBuffer &bytes, std::size_t position) const
{
    const std::size_t index = m_codePoints.Find(position);
    return AdvanceCodePoints(
        bytes, m_bytes.At(index), position - m_codePoints.At(index), StretchEnd(bytes, index));
}

std::size_t CodePointIndex::Utf16Before(const GapBuffer &bytes, std::size_t offset) const
{
    return Before(bytes, offset, m_units, CountUtf16Units);
}

// Passing as many code points as units are left overshoots by the code points above U+FFFF
// among them: then half as many are tried, down to one, which is passed even when the offset
// lies between its two units.
std::size_t CodePointIndex::ByteOffsetOfUtf16(const GapBuffer &bytes, std::size_t units) const
{
    const std::size_t index = m_units.Find(units);
    const std::size_t end = StretchEnd(bytes, index);
    std::size_t at = m_bytes.At(index);
    std::size_t reached = m_units.At(index);
    std::size_t count = units - std::min(units, reached);
    while (reached < units && at < end) {
        count = std::min(count, units - reached);
        const std::size_t next = AdvanceCodePoints(bytes, at, count, end);
        const std::size_t gained = CountUtf16Units(bytes, at, next);
        if (reached + gained <= units || count == 1) {
            reached += gained;
            at = next;
        } else {
            count /= 2;
        }
    }
    return at;
}

std::size_t CodePointIndex::StretchAfterEdit(const GapBuffer &bytes,
                                             std::size_t position,
                                             std::size_t removed,
                                             std::size_t inserted) const
{
    const std::size_t previous = m_bytes.At(m_bytes.Find(position));
    const std::size_t nextIndex = m_bytes.LowerBound(position + removed + 1);
    const std::size_t next = nextIndex < m_bytes.Size() ? m_bytes.At(nextIndex) : bytes.Length();
    return next - previous - removed + inserted;
}

CodePointIndex::Pending CodePointIndex::Measure(const GapBuffer &bytes,
                                                std::size_t position,
                                                std::size_t removed,
                                                std::string_view inserted) const
{
    Pending pending;
    const CodePointCounts removedCounts = CountBoth(bytes, position, position + removed);
    const CodePointCounts insertedCounts = CountCodePointsAndUnits(inserted);
    pending.removedCodePoints = removedCounts.codePoints;
    pending.insertedCodePoints = insertedCounts.codePoints;
    pending.removedUnits = removedCounts.units;
    pending.insertedUnits = insertedCounts.units;
    const std::size_t stretch = StretchAfterEdit(bytes, position, removed, inserted.size());
    if (stretch > 2 * kSpacing)
        pending.newCheckpoints = (stretch - 1) / kSpacing;
    return pending;
}

CodePointIndex::Pending CodePointIndex::Prepare(const GapBuffer &bytes,
                                                std::size_t position,
                                                std::size_t removed,
                                                std::string_view inserted)
{
    const Pending pending = Measure(bytes, position, removed, inserted);
    m_bytes.Reserve(pending.newCheckpoints);
    m_codePoints.Reserve(pending.newCheckpoints);
    m_units.Reserve(pending.newCheckpoints);
    return pending;
}

void CodePointIndex::Commit(const GapBuffer &bytes,
                            std::size_t position,
                            std::size_t removed,
                            std::size_t inserted,
                            const Pending &pending) noexcept
{
    // The checkpoints inside the removed bytes, and the one at their end, go: the one at the
    // end would meet the one at position when nothing is inserted.
    if (removed > 0) {
        const std::size_t first = m_bytes.LowerBound(position + 1);
        const std::size_t end = m_bytes.LowerBound(position + removed + 1);
        m_bytes.Erase(first, end - first);
        m_codePoints.Erase(first, end - first);
        m_units.Erase(first, end - first);
    }
    const std::size_t first = m_bytes.LowerBound(position + 1);
    m_bytes.Shift(first, static_cast<std::int64_t>(inserted) - static_cast<std::int64_t>(removed));
    m_codePoints.Shift(first,
                       static_cast<std::int64_t>(pending.insertedCodePoints)
                           - static_cast<std::int64_t>(pending.removedCodePoints));
    m_units.Shift(first,
                  static_cast<std::int64_t>(pending.insertedUnits)
                      - static_cast<std::int64_t>(pending.removedUnits));
    m_totalUnits = m_totalUnits + pending.insertedUnits - pending.removedUnits;
    // Taking an edit back may find less room than splitting wants: the stretch stays long,
    // which costs only time.
    if (pending.newCheckpoints > 0 && m_bytes.Spare() >= pending.newCheckpoints
        && m_codePoints.Spare() >= pending.newCheckpoints
        && m_units.Spare() >= pending.newCheckpoints) {
        const std::size_t index = m_bytes.Find(position);
        Split(bytes, index, StretchEnd(bytes, index));
    }
}

// Puts checkpoints kSpacing apart into the stretch from checkpoint index to end.
void CodePointIndex::Split(const GapBuffer &bytes, std::size_t index, std::size_t end) noexcept
{
    const std::size_t start = m_bytes.At(index);
    std::size_t count = 0;
    for (std::size_t at = start + kSpacing; at < end; at += kSpacing) {
        if (BoundaryFrom(bytes, at, end) < end)
            ++count;
    }
    m_bytes.Insert(index + 1, count);
    m_codePoints.Insert(index + 1, count);
    m_units.Insert(index + 1, count);
    std::size_t offset = start;
    std::size_t codePoints = m_codePoints.At(index);
    std::size_t units = m_units.At(index);
    std::size_t slot = index + 1;
    for (std::size_t at = start + kSpacing; at < end; at += kSpacing) {
        const std::size_t next = BoundaryFrom(bytes, at, end);
        if (next >= end)
            continue;
        const CodePointCounts counts = CountBoth(bytes, offset, next);
        codePoints += counts.codePoints;
        units += counts.units;
        offset = next;
        m_bytes.Set(slot, static_cast<std::uint32_t>(offset));
        m_codePoints.Set(slot, static_cast<std::uint32_t>(codePoints));
        m_units.Set(slot, static_cast<std::uint32_t>(units));
        ++slot;
    }
}

} // namespace core
