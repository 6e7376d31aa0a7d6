// The packed blocks of positions. An edit rebuilds the blocks it touches (at most those holding
// its first and last entry, and a small neighbour to keep blocks from crumbling), or rewrites
// one in place when it fits; the blocks after it only move their base and first index.
#include "core/PackedPositions.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace core {

namespace {

// Room left in a block an edit makes, so that the next few entries there fit in place.
constexpr std::size_t kEditSlack = 16;

// Room for needed blocks, at least doubling: a long run of edits (an undo of many pieces) then
// copies a table now and then, not at every edit.
void Grow(std::vector<PackedPositions::Block> &blocks, std::size_t needed)
{
    // With capacity 100 and 101 needed, 200 are reserved. Prepare calls this for the tables that
    // Commit fills, so that Commit never has to allocate.
    if (needed > blocks.capacity())
        blocks.reserve(std::max(needed, 2 * blocks.capacity()));
}

} // namespace

// --- owned blocks --------------------------------------------------------------------------

PackedPositions::Blocks::Blocks(Blocks &&other) noexcept
    : list(std::move(other.list))
{
    // A Block holds a bare pointer, and the destructor deletes the array of every block still
    // listed, so the list left behind must be empty.
    other.list.clear();
}

PackedPositions::Blocks &PackedPositions::Blocks::operator=(Blocks &&other) noexcept
{
    // The blocks held so far go to other and are freed with it.
    list.swap(other.list);
    return *this;
}

PackedPositions::Blocks::~Blocks()
{
    for (Block &block : list)
        delete[] block.offsets;
}

// --- building ------------------------------------------------------------------------------

PackedPositions::Builder::Builder(std::uint32_t generation, std::size_t slack)
    : m_generation(generation)
    , m_slack(slack)
{
    m_open.resize(kBlockEntries);
}

void PackedPositions::Builder::Open(std::uint32_t base)
{
    // Close comes first, as it stores the entries gathered so far with the old base.
    Close();
    m_base = base;
}

void PackedPositions::Builder::Close()
{
    // No block is ever made empty: LastOf reads entry count - 1, and BlockOf needs each block to
    // begin at a different index.
    if (m_count == 0)
        return;
    const std::size_t count = m_count;
    const std::size_t capacity = std::min(count + m_slack, std::size_t{0xFFFF});
    // The array has an owner until the block is in the list, so a push_back that throws leaks
    // nothing; only then is the pointer handed over.
    std::unique_ptr<std::uint16_t[]> offsets(new std::uint16_t[capacity]);
    std::memcpy(offsets.get(), m_open.data(), count * sizeof(std::uint16_t));
    m_blocks.list.push_back(Block{m_base,
                                  m_first,
                                  static_cast<std::uint16_t>(count),
                                  static_cast<std::uint16_t>(capacity),
                                  m_generation,
                                  nullptr});
    m_blocks.list.back().offsets = offsets.release();
    m_first += static_cast<std::uint32_t>(count);
    m_count = 0;
}

PackedPositions::Blocks PackedPositions::Builder::Finish()
{
    Close();
    return std::move(m_blocks);
}

// --- whole indexes -------------------------------------------------------------------------

PackedPositions::PackedPositions(Blocks &&blocks)
{
    m_blocks.swap(blocks.list);
    // The firsts must count from 0 across the whole list, as the size is read from the last block
    // alone.
    if (!m_blocks.empty())
        m_size = m_blocks.back().first + std::size_t{m_blocks.back().count};
}

PackedPositions PackedPositions::Join(std::vector<Blocks> &&parts)
{
    std::size_t total = 0;
    for (const Blocks &part : parts)
        total += part.list.size();
    Blocks joined;
    // Reserved up front because the loop puts each block in joined while its part still lists it:
    // a push_back that threw there would leave two owners for one array.
    joined.list.reserve(total);
    std::uint32_t first = 0;
    for (Blocks &part : parts) {
        for (Block block : part.list) {
            // Only the indexes move, the positions being those of the whole text already. After a
            // part of 5 entries the next part's first block starts at index 5; an empty part
            // leaves the count as it was.
            block.first += first;
            joined.list.push_back(block);
        }
        if (!part.list.empty())
            first = joined.list.back().first + joined.list.back().count;
        part.list.clear(); // joined owns them now
    }
    return PackedPositions(std::move(joined));
}

PackedPositions PackedPositions::Of(std::span<const std::uint32_t> positions)
{
    Builder builder;
    for (const std::uint32_t position : positions)
        builder.Add(position);
    return PackedPositions(builder.Finish());
}

PackedPositions::PackedPositions(PackedPositions &&other) noexcept
{
    Swap(other);
}

PackedPositions &PackedPositions::operator=(PackedPositions &&other) noexcept
{
    // The old blocks end up in taken and are freed with it. Moving an index onto itself goes
    // through taken and back, and loses nothing.
    PackedPositions taken(std::move(other));
    Swap(taken);
    return *this;
}

PackedPositions::~PackedPositions()
{
    for (Block &block : m_blocks)
        Free(block);
    // The saved blocks are not walked here: they are copies of records whose arrays belong to one
    // of these two lists, and would be freed twice.
    for (Block &block : m_accepted.retired)
        Free(block);
}

void PackedPositions::Free(Block &block) noexcept
{
    delete[] block.offsets;
    block.offsets = nullptr;
}

void PackedPositions::Swap(PackedPositions &other) noexcept
{
    m_blocks.swap(other.m_blocks);
    std::swap(m_size, other.m_size);
    std::swap(m_keepsTakeBack, other.m_keepsTakeBack);
    // A block's generation means something only beside its own index's counter, so the two travel
    // together.
    std::swap(m_generation, other.m_generation);
    std::swap(m_accepted, other.m_accepted);
}

// --- reading -------------------------------------------------------------------------------

std::size_t PackedPositions::BlockOf(std::size_t index) const
{
    // Blocks of a text hold about as many entries each: a guess in proportion is most often the
    // block or next to it, which keeps reading line by line out of a search.
    const std::size_t blocks = m_blocks.size();
    // Needs index < m_size, and so at least one block. With 10,000 entries in 5 blocks, index 4200
    // gives 4200 * 5 / 10,000 = block 2.
    std::size_t guess = std::min(index * blocks / std::max<std::size_t>(m_size, 1), blocks - 1);
    for (int step = 0; step < 3; ++step) {
        const Block &block = m_blocks[guess];
        if (index < block.first && guess > 0)
            --guess;
        else if (index >= block.first + std::size_t{block.count} && guess + 1 < blocks)
            ++guess;
        else
            return guess;
    }
    // After three steps without a hit a binary search finds the first block that starts beyond
    // index; the one before it holds index.
    const auto after = std::upper_bound(
        m_blocks.begin(), m_blocks.end(), index, [](std::size_t i, const Block &block) {
            return i < block.first;
        });
    return static_cast<std::size_t>(after - m_blocks.begin()) - 1;
}

std::uint32_t PackedPositions::LastOf(const Block &block)
{
    return block.base + block.offsets[block.count - 1];
}

std::uint32_t PackedPositions::At(std::size_t index) const
{
    const Block &block = m_blocks[BlockOf(index)];
    return block.base + block.offsets[index - block.first];
}

// The last block whose first entry is below position, as BlockOf guesses first; blocks.size()
// when there is none.
std::size_t PackedPositions::BlockBelow(std::uint64_t position) const
{
    const std::size_t blocks = m_blocks.size();
    // A block's base is its first entry itself, so this test settles that block 0 is below
    // position. The steps and the search that follow rely on it: neither can go below block 0.
    if (blocks == 0 || m_blocks[0].base >= position)
        return blocks;
    const std::uint64_t top = std::uint64_t{LastOf(m_blocks.back())} + 1;
    // The average stretch of text per block, plus one so that it is never 0. With a top of 100,000
    // and 4 blocks it is 25,001, and position 60,000 gives block 2.
    std::size_t guess = static_cast<std::size_t>(
        std::min<std::uint64_t>(position / (top / blocks + 1), blocks - 1));
    for (int step = 0; step < 3; ++step) {
        if (m_blocks[guess].base >= position)
            --guess; // block 0 is below
        else if (guess + 1 < blocks && m_blocks[guess + 1].base < position)
            ++guess;
        else
            return guess;
    }
    const auto from = std::lower_bound(
        m_blocks.begin(), m_blocks.end(), position, [](const Block &block, std::uint64_t p) {
            return block.base < p;
        });
    return static_cast<std::size_t>(from - m_blocks.begin()) - 1;
}

std::size_t PackedPositions::LowerBound(std::uint64_t position) const
{
    const std::size_t below = BlockBelow(position);
    if (below == m_blocks.size())
        return 0;
    const Block &block = m_blocks[below];
    const std::uint64_t offset = position - block.base;
    // The entry sought is then the first of the next block, whose base is at or above position.
    // Without this test the cast would wrap, and an offset of 65,540 would be searched as 4.
    if (offset > kLargestOffset)
        return block.first + std::size_t{block.count};
    const std::uint16_t *found = std::lower_bound(
        block.offsets, block.offsets + block.count, static_cast<std::uint16_t>(offset));
    return block.first + static_cast<std::size_t>(found - block.offsets);
}

std::size_t PackedPositions::Find(std::uint64_t position) const
{
    // The first index above position is also the number of entries up to it. With entries 0, 10,
    // 20, position 15 gives LowerBound(16) = 2, so index 1.
    const std::size_t after = LowerBound(position + 1);
    return after == 0 ? 0 : after - 1;
}

// --- edits ---------------------------------------------------------------------------------

PackedPositions::Change PackedPositions::Prepare(std::size_t first,
                                                 std::size_t end,
                                                 std::int64_t delta,
                                                 std::span<const std::uint32_t> values)
{
    Change change;
    change.values = values;
    change.delta = delta;
    change.countDelta
        = static_cast<std::int64_t>(values.size()) - static_cast<std::int64_t>(end - first);

    // The blocks rebuilt, [rb, re), hold the entries [low, high).
    std::size_t rb = first < m_size ? BlockOf(first) : m_blocks.size();
    std::size_t re = m_blocks.size();
    // The block holding entry end is rebuilt only when end lies inside it; when end is its first
    // entry it just shifts. With blocks starting at 0, 100 and 200, replacing [150, 200) rebuilds
    // block 1 alone, and [150, 250) blocks 1 and 2.
    if (end < m_size) {
        const std::size_t last = BlockOf(end);
        re = end == m_blocks[last].first ? last : last + 1;
    }
    const auto startOf = [&](std::size_t block) {
        return block < m_blocks.size() ? std::size_t{m_blocks[block].first} : m_size;
    };
    std::size_t low = startOf(rb);
    std::size_t high = startOf(re);
    // Entries kept before the change, the new ones, and those kept after it.
    std::size_t total = (first - low) + values.size() + (high - end);
    const auto old = [&](std::size_t index) { return At(index); };
    // A negative delta wraps, and unsigned addition wraps back: adding -5 as 4,294,967,291 takes 5
    // away.
    const auto shifted = static_cast<std::uint32_t>(delta);
    // The first and last entries of the rebuilt range, once changed (when it holds any).
    const auto firstEntry = [&] {
        return first > low ? old(low) : !values.empty() ? values.front() : old(end) + shifted;
    };
    const auto lastEntry = [&] {
        return high > end        ? old(high - 1) + shifted
               : !values.empty() ? values.back()
                                 : old(first - 1);
    };
    // A small range joins a neighbour when both make one block, so that blocks do not crumble.
    if (total > 0 && total < kBlockEntries / 4) {
        // The joined range must stay within the entry limit, and its last entry within a 16-bit
        // offset of its first.
        const auto fits = [&](std::size_t k, std::uint32_t from, std::uint32_t to) {
            return m_blocks[k].count + total <= kBlockEntries && to - from <= kLargestOffset;
        };
        // The block before is tried first. For an insertion between two blocks the range was
        // empty; joined, it is that one block, which may then be extended in place. The block
        // after lies behind the change, so its last entry is compared as shifted.
        if (rb > 0 && fits(rb - 1, m_blocks[rb - 1].base, lastEntry())) {
            --rb;
            low = startOf(rb);
        } else if (re < m_blocks.size() && fits(re, firstEntry(), LastOf(m_blocks[re]) + shifted)) {
            ++re;
            high = startOf(re);
        }
        total = (first - low) + values.size() + (high - end);
    }
    change.firstBlock = rb;
    change.endBlock = re;

    // In place needs exactly one block whose first entry stays (first > low), as base must remain
    // that entry. It must not be an accepted block, which RollBack needs unchanged, and the result
    // must fit its array and the 16-bit offsets.
    if (re == rb + 1 && first > low && Editable(m_blocks[rb]) && total <= m_blocks[rb].capacity
        && lastEntry() - m_blocks[rb].base <= kLargestOffset) {
        change.inPlace = true;
        change.local = first - low;
        change.localEnd = end - low;
        change.shiftFrom = rb + 1;
    }
    // When no entry is left, nothing is built and Commit only removes the blocks.
    if (!change.inPlace && total > 0) {
        // The current generation marks these blocks as made since the last Accept: later edits may
        // rewrite them, and RollBack frees them.
        Builder builder(m_generation, kEditSlack);
        ForEach(low, first, [&](std::uint32_t position) { builder.Add(position); });
        for (const std::uint32_t value : values)
            builder.Add(value);
        ForEach(end, high, [&](std::uint32_t position) {
            builder.Add(position + static_cast<std::uint32_t>(change.delta));
        });
        change.blocks = builder.Finish();
        // The builder counted from 0; the range starts at entry low.
        for (Block &block : change.blocks.list)
            block.first += static_cast<std::uint32_t>(low);
        Grow(m_blocks, m_blocks.size() - (re - rb) + change.blocks.list.size());
    }
    // The new blocks already hold shifted positions and final indexes, so shifting them again
    // would be wrong.
    if (!change.inPlace)
        change.shiftFrom = rb + change.blocks.list.size();
    if (m_keepsTakeBack) {
        PrepareSaved(change);
        Grow(m_accepted.retired, m_accepted.retired.size() + (re - rb));
    }
    return change;
}

// Room to keep the accepted blocks from the change's first block on.
void PackedPositions::PrepareSaved(Change &change)
{
    const std::size_t from = change.firstBlock;
    // The first change since Accept saves everything from its block to the end. A later one adds
    // only the blocks before those saved: with blocks saved from 5 on, a change at block 3 adds 3
    // and 4.
    if (!m_accepted.saving)
        Grow(m_accepted.blocks, m_blocks.size() - std::min(from, m_blocks.size()));
    else if (from < m_accepted.from)
        Grow(m_accepted.blocks, m_accepted.blocks.size() + (m_accepted.from - from));
}

void PackedPositions::Commit(Change &&change) noexcept
{
    // Saving comes before any change below. All records to the end are kept, not just the replaced
    // ones, because the shift rewrites base and first of every later block. The copies share the
    // offset arrays.
    if (m_keepsTakeBack) {
        const std::size_t from = std::min(change.firstBlock, m_blocks.size());
        const auto at
            = [&](std::size_t k) { return m_blocks.begin() + static_cast<std::ptrdiff_t>(k); };
        if (!m_accepted.saving) {
            m_accepted.blocks.assign(at(from), m_blocks.end());
            m_accepted.from = from;
            m_accepted.size = m_size;
            m_accepted.saving = true;
        } else if (from < m_accepted.from) {
            // Blocks before m_accepted.from have not changed since Accept, so they can still be
            // saved as they stand.
            m_accepted.blocks.insert(m_accepted.blocks.begin(), at(from), at(m_accepted.from));
            m_accepted.from = from;
        }
    }
    if (change.inPlace) {
        Block &block = m_blocks[change.firstBlock];
        const std::size_t count = block.count;
        const std::size_t inserted = change.values.size();
        std::uint16_t *offsets = block.offsets;
        // The tail moves before the values are written, or they would overwrite it. With 5 entries
        // and [1, 2) becoming 3 values, entries 2 to 4 move to 4 to 6, and the total is 7.
        std::memmove(offsets + change.local + inserted,
                     offsets + change.localEnd,
                     (count - change.localEnd) * sizeof *offsets);
        const std::size_t total = count - (change.localEnd - change.local) + inserted;
        // The 16-bit sum wraps to the right offset: 300 with a delta of -5 is 300 + 65,531 =
        // 65,831, which is 295. Prepare has checked that the last entry fits.
        const auto shift = static_cast<std::uint16_t>(change.delta);
        for (std::size_t i = change.local + inserted; i < total; ++i)
            offsets[i] = static_cast<std::uint16_t>(offsets[i] + shift);
        for (std::size_t i = 0; i < inserted; ++i)
            offsets[change.local + i] = static_cast<std::uint16_t>(change.values[i] - block.base);
        block.count = static_cast<std::uint16_t>(total);
    } else {
        const auto at
            = [&](std::size_t k) { return m_blocks.begin() + static_cast<std::ptrdiff_t>(k); };
        for (std::size_t k = change.firstBlock; k < change.endBlock; ++k) {
            // A block made since the last Accept is in no saved state and can go at once. An
            // accepted one is set aside, as its saved record points to the same array.
            if (Editable(m_blocks[k]))
                Free(m_blocks[k]);
            else
                m_accepted.retired.push_back(m_blocks[k]); // the room is reserved
        }
        m_blocks.erase(at(change.firstBlock), at(change.endBlock));
        // Within the reserved capacity: no allocation.
        m_blocks.insert(
            at(change.firstBlock), change.blocks.list.begin(), change.blocks.list.end());
        change.blocks.list.clear(); // the index owns them now
    }
    const auto delta = static_cast<std::uint32_t>(change.delta);
    const auto countDelta = static_cast<std::uint32_t>(change.countDelta);
    // The offsets are relative to base, so moving a whole block costs two additions, however many
    // entries it holds.
    for (std::size_t k = change.shiftFrom; k < m_blocks.size(); ++k) {
        m_blocks[k].base += delta;
        m_blocks[k].first += countDelta;
    }
    m_size = static_cast<std::size_t>(static_cast<std::int64_t>(m_size) + change.countDelta);
}

void PackedPositions::Accept() noexcept
{
    for (Block &block : m_accepted.retired)
        Free(block);
    m_accepted.retired.clear();
    m_accepted.blocks.clear();
    m_accepted.saving = false;
    // With take-back kept, all present blocks now count as accepted: the next edit in one builds a
    // new block instead of rewriting it. The cleared tables keep their room.
    ++m_generation;
}

void PackedPositions::RollBack() noexcept
{
    if (!m_accepted.saving)
        return;
    // Blocks before m_accepted.from were never touched. Of the rest, those of an older generation
    // share their arrays with the saved records and must not be freed.
    for (std::size_t k = m_accepted.from; k < m_blocks.size(); ++k) {
        if (m_blocks[k].generation == m_generation)
            Free(m_blocks[k]); // made since the last Accept
    }
    m_accepted.retired.clear(); // they are among the saved blocks again
    m_blocks.resize(m_accepted.from);
    // The saved records bring back the old base and first of each block, which undoes the shifts
    // too.
    m_blocks.insert(
        m_blocks.end(), m_accepted.blocks.begin(), m_accepted.blocks.end()); // within its old size
    m_size = m_accepted.size;
    m_accepted.blocks.clear();
    m_accepted.saving = false;
}

} // namespace core
