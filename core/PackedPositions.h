// A sorted sequence of 32-bit text positions in half the memory of a plain array: blocks of up
// to a few thousand entries, each with the position of its first entry and 16-bit offsets from
// it. A block never spans more than 65,535 bytes of text, so every offset fits: a long line
// costs a block of one entry, and there are at most text size / 64 KiB of those. Holds a
// document's line starts and its layout's wrap breaks.
//
// An edit replaces a range of entries and shifts the rest; it is prepared (where it may
// allocate) and committed (where it cannot fail). With take-back kept, the blocks an edit
// replaces are kept until Accept, so that RollBack can restore the accepted state without
// allocating.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace core {

class PackedPositions
{
public:
    static constexpr std::size_t kBlockEntries = 2048;
    static constexpr std::uint32_t kLargestOffset = 0xFFFF;

    struct Block
    {
        std::uint32_t base = 0;  // the position of its first entry
        std::uint32_t first = 0; // the index of its first entry
        std::uint16_t count = 0;
        std::uint16_t capacity = 0;
        std::uint32_t generation = 0; // the one it was made in; the current one may change
        std::uint16_t *offsets = nullptr;
    };

    // Blocks made and owned, freed unless moved on.
    class Blocks
    {
    public:
        Blocks() = default;
        Blocks(Blocks &&other) noexcept;
        Blocks &operator=(Blocks &&other) noexcept;
        Blocks(const Blocks &) = delete;
        Blocks &operator=(const Blocks &) = delete;
        ~Blocks();
        std::vector<Block> list;
    };

    // Packs positions given in rising order into blocks.
    class Builder
    {
    public:
        explicit Builder(std::uint32_t generation = 0, std::size_t slack = 0);
        // Inline: a load adds a position for every line, millions of them.
        void Add(std::uint32_t position)
        {
            if (m_count == 0 || m_count == kBlockEntries || position - m_base > kLargestOffset)
                Open(position);
            m_open[m_count++] = static_cast<std::uint16_t>(position - m_base);
        }
        // The blocks so far, the last one closed; their firsts count from 0.
        Blocks Finish();

    private:
        void Close();
        void Open(std::uint32_t base);
        Blocks m_blocks;
        std::vector<std::uint16_t> m_open; // kBlockEntries, of which m_count are in use
        std::size_t m_count = 0;
        std::uint32_t m_base = 0;
        std::uint32_t m_first = 0;
        std::uint32_t m_generation;
        std::size_t m_slack;
    };

    // What Prepare made for Commit.
    class Change
    {
        friend class PackedPositions;
        std::size_t firstBlock = 0; // blocks [firstBlock, endBlock) give way to blocks
        std::size_t endBlock = 0;
        Blocks blocks;
        bool inPlace = false;  // or: firstBlock is rewritten where it is
        std::size_t local = 0; // in place: its entries [local, localEnd) become values
        std::size_t localEnd = 0;
        std::span<const std::uint32_t> values;
        std::int64_t delta = 0;      // added to the positions after the change
        std::int64_t countDelta = 0; // added to the indexes after it
        std::size_t shiftFrom = 0;   // the first block shifted, once the blocks are in place
    };

    PackedPositions() = default;
    explicit PackedPositions(Blocks &&blocks);
    // Parts built one after another (e.g. on threads), each with firsts counting from 0.
    static PackedPositions Join(std::vector<Blocks> &&parts);
    static PackedPositions Of(std::span<const std::uint32_t> positions);
    PackedPositions(PackedPositions &&other) noexcept;
    PackedPositions &operator=(PackedPositions &&other) noexcept;
    PackedPositions(const PackedPositions &) = delete;
    PackedPositions &operator=(const PackedPositions &) = delete;
    ~PackedPositions();

    std::size_t Size() const { return m_size; }
    std::uint32_t At(std::size_t index) const;
    // The last index whose entry is <= position; 0 when there is none.
    std::size_t Find(std::uint64_t position) const;
    // The first index whose entry is >= position; Size() when there is none.
    std::size_t LowerBound(std::uint64_t position) const;

    // Entries [first, end) give way to values, and delta is added to every entry after them;
    // values must lie between the entries before and after. values must stay valid until
    // Commit. Nothing changes until Commit.
    Change Prepare(std::size_t first,
                   std::size_t end,
                   std::int64_t delta,
                   std::span<const std::uint32_t> values);
    void Commit(Change &&change) noexcept;

    // From now on, the state at the last Accept can be restored by RollBack.
    void KeepTakeBack() { m_keepsTakeBack = true; }
    void Accept() noexcept;
    void RollBack() noexcept;

    void Swap(PackedPositions &other) noexcept;

    // The blocks, for the tests' checks of the packing.
    const std::vector<Block> &BlockList() const { return m_blocks; }

    // Calls visit(entry) for the entries [from, to) in order, reading each block once.
    template<typename Visit>
    void ForEach(std::size_t from, std::size_t to, Visit visit) const
    {
        if (from >= to)
            return;
        for (std::size_t k = BlockOf(from); from < to; ++k) {
            const Block &block = m_blocks[k];
            const std::size_t stop
                = std::min<std::size_t>(to, block.first + std::size_t{block.count});
            for (; from < stop; ++from)
                visit(block.base + block.offsets[from - block.first]);
        }
    }

private:
    std::size_t BlockOf(std::size_t index) const;
    std::size_t BlockBelow(std::uint64_t position) const;
    static std::uint32_t LastOf(const Block &block);
    bool Editable(const Block &block) const
    {
        return !m_keepsTakeBack || block.generation == m_generation;
    }
    void Free(Block &block) noexcept;
    void PrepareSaved(Change &change);

    // With take-back kept: what the last Accept left.
    struct Accepted
    {
        bool saving = false;  // whether anything changed since
        std::size_t from = 0; // blocks holds the accepted blocks from here on
        std::vector<Block> blocks;
        std::vector<Block> retired; // accepted blocks replaced since, freed at Accept
        std::size_t size = 0;       // the accepted Size()
    };

    std::vector<Block> m_blocks;
    std::size_t m_size = 0;
    bool m_keepsTakeBack = false;
    std::uint32_t m_generation = 1;
    Accepted m_accepted;
};

} // namespace core
