// Maps between code-point positions, UTF-16 offsets and byte offsets of a UTF-8 document in
// O(log n): checkpoints a few KiB apart, each a byte offset with the number of code points and of
// UTF-16 units before it, kept in three parallel position indexes so that an edit shifts the
// checkpoints after it lazily, as the line starts are shifted. A lookup is a binary search and a
// count over at most a few KiB.
#pragma once

#include "core/GapBuffer.h"
#include "core/PositionIndex.h"

#include <cstddef>
#include <string_view>

namespace core {

class CodePointIndex
{
public:
    // Checkpoints are placed about kSpacing bytes apart, and a stretch between two grows to at
    // most twice that before it is split again.
    static constexpr std::size_t kSpacing = 1024;

    CodePointIndex();

    // The checkpoints of a whole text; allAscii (every byte below 0x80) spares counting.
    void Build(std::string_view text, bool allAscii);
    void Swap(CodePointIndex &other) noexcept;

    // The number of code points that begin before byte offset (an offset inside one counts it,
    // as its end would).
    std::size_t CodePointsBefore(const GapBuffer &bytes, std::size_t offset) const;
    // The byte offset of code-point position (clamped to the end).
    std::size_t ByteOffset(const GapBuffer &bytes, std::size_t position) const;
    // The same in UTF-16 units (assistive technology counts them): the units of the code points
    // that begin before offset, and the byte offset of a unit offset (one between the two units
    // of a code point goes to its end; clamped to the end).
    std::size_t Utf16Before(const GapBuffer &bytes, std::size_t offset) const;
    std::size_t ByteOffsetOfUtf16(const GapBuffer &bytes, std::size_t units) const;
    // The units of the whole text, kept as edits go.
    std::size_t TotalUtf16Units() const { return m_totalUnits; }

    // An edit replaces [position, position + removed) of bytes by inserted, both ends on code
    // point boundaries. Prepare, while bytes are still the old ones, takes the memory the edit
    // needs and counts what it removes; Commit, after bytes changed, cannot fail.
    struct Pending
    {
        std::size_t removedCodePoints = 0;
        std::size_t insertedCodePoints = 0;
        std::size_t removedUnits = 0;
        std::size_t insertedUnits = 0;
        std::size_t newCheckpoints = 0;
    };
    Pending Prepare(const GapBuffer &bytes,
                    std::size_t position,
                    std::size_t removed,
                    std::string_view inserted);
    // As Prepare, without taking memory: for taking an edit back with the room it had.
    Pending Measure(const GapBuffer &bytes,
                    std::size_t position,
                    std::size_t removed,
                    std::string_view inserted) const;
    void Commit(const GapBuffer &bytes,
                std::size_t position,
                std::size_t removed,
                std::size_t inserted,
                const Pending &pending) noexcept;

    std::size_t CheckpointCount() const { return m_bytes.Size(); }

private:
    // Build of a text with no byte past ASCII, of size bytes.
    void BuildAscii(std::size_t size);
    // The checkpoints built: their offsets, and the code points and units before each.
    void Take(PositionIndex::Entries &&offsets,
              PositionIndex::Entries &&counts,
              PositionIndex::Entries &&units,
              std::size_t totalUnits);
    // Where the stretch from checkpoint index ends: the next checkpoint, or the end.
    std::size_t StretchEnd(const GapBuffer &bytes, std::size_t index) const;
    // What counts holds at the checkpoint before offset, and count gives from there on.
    using Counter = std::size_t (*)(const GapBuffer &, std::size_t, std::size_t);
    std::size_t Before(const GapBuffer &bytes,
                       std::size_t offset,
                       const PositionIndex &counts,
                       Counter count) const;
    // The stretch around an edit between the checkpoint before it and the one after.
    std::size_t StretchAfterEdit(const GapBuffer &bytes,
                                 std::size_t position,
                                 std::size_t removed,
                                 std::size_t inserted) const;
    void Split(const GapBuffer &bytes, std::size_t index, std::size_t end) noexcept;

    PositionIndex m_bytes;      // byte offsets, the first 0
    PositionIndex m_codePoints; // the code points before each
    PositionIndex m_units;      // the UTF-16 units before each
    std::size_t m_totalUnits = 0;
};

// Code points, UTF-16 units and advances over the two pieces of a gap buffer.
std::size_t CountCodePoints(const GapBuffer &bytes, std::size_t start, std::size_t end);
std::size_t CountUtf16Units(const GapBuffer &bytes, std::size_t start, std::size_t end);
std::size_t
AdvanceCodePoints(const GapBuffer &bytes, std::size_t from, std::size_t count, std::size_t end);

} // namespace core
