// The packed positions against a plain sorted vector: random edits (seeded) over short and long
// gaps, block boundaries and whole blocks, taken back or accepted, and every allocation of an
// edit refused in turn.
#include "core/PackedPositions.h"
#include "FailingAllocations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using core::PackedPositions;
using Positions = std::vector<std::uint32_t>;

// Every entry, every search, and the blocks' own rules: firsts in step, bases their first
// entry, offsets within 16 bits and rising, counts within capacity.
void ExpectSame(const PackedPositions &packed, const Positions &model)
{
    // Checked first, since the loops below index both sides up to this size. A failed ASSERT here
    // leaves only this helper, not the test that called it.
    ASSERT_EQ(packed.Size(), model.size());
    std::size_t index = 0;
    for (const PackedPositions::Block &block : packed.BlockList()) {
        // A block's first is the number of entries in the blocks before it: blocks of 3 and 4
        // entries are followed by one whose first is 7.
        ASSERT_EQ(block.first, index);
        ASSERT_GT(block.count, 0u);
        ASSERT_LE(block.count, block.capacity);
        ASSERT_EQ(block.offsets[0], 0u);
        for (std::size_t i = 1; i < block.count; ++i)
            ASSERT_LT(block.offsets[i - 1], block.offsets[i]);
        index += block.count;
    }
    ASSERT_EQ(index, model.size());
    for (std::size_t i = 0; i < model.size(); ++i)
        ASSERT_EQ(packed.At(i), model[i]) << "entry " << i;
    // Probes run up to 9 past the last entry, so searches that find nothing above them are covered
    // too; an empty list is probed from 0 below 10.
    const std::uint32_t top = model.empty() ? 10 : model.back() + 10;
    // The step grows with the probe and falls back at multiples of 977: 0, 1, 3, 7, 15 and so on.
    // Small values are tried closely and large lists still finish.
    for (std::uint32_t probe = 0; probe < top; probe += 1 + probe % 977) {
        const auto lower = static_cast<std::size_t>(
            std::lower_bound(model.begin(), model.end(), probe) - model.begin());
        ASSERT_EQ(packed.LowerBound(probe), lower) << "probe " << probe;
        const auto upper = static_cast<std::size_t>(
            std::upper_bound(model.begin(), model.end(), probe) - model.begin());
        // Find gives the last entry at or below the probe, and 0 when there is none. With entries
        // 0 and 70,000 a probe of 69,999 has upper 1 and so expects 0.
        ASSERT_EQ(packed.Find(probe), upper == 0 ? 0 : upper - 1) << "probe " << probe;
    }
}

// Rising positions with gaps mostly short, sometimes past 16 bits.
Positions Rising(std::mt19937 &random, std::uint32_t from, std::size_t count)
{
    Positions positions;
    std::uint32_t at = from;
    for (std::size_t i = 0; i < count; ++i) {
        // About one gap in fifty is 60,000 to 79,999, on both sides of the 65,535 an offset can
        // hold; the others are 1 to 60. No gap is 0, so the first position is already above from
        // and no entry repeats.
        at += random() % 50 == 0 ? 60'000 + random() % 20'000 : 1 + random() % 60;
        positions.push_back(at);
    }
    return positions;
}

// One edit in the form Prepare takes. The values are final positions: delta moves the entries from
// end on and leaves the new ones alone.
struct Edit
{
    std::size_t first;
    std::size_t end;
    std::int64_t delta;
    Positions values;
};

// An edit of the model's text: entries [first, end) removed, the text after moved by delta, and
// new entries between.
Edit RandomEdit(std::mt19937 &random, const Positions &model)
{
    Edit edit{};
    const std::size_t size = model.size();
    edit.first = size == 0 ? 0 : random() % (size + 1);
    // One edit in four may remove up to 4,999 entries, enough to take out whole blocks; the others
    // remove at most 3, which often stays inside one.
    const std::size_t span = random() % 4 == 0 ? random() % 5000 : random() % 4;
    edit.end = std::min(size, edit.first + span);
    // New entries must lie above the entry before the edit, and the first entry after it must end
    // up above them. With nothing after the edit, high is a mere placeholder.
    const std::uint32_t low = edit.first == 0 ? 0 : model[edit.first - 1];
    const std::uint32_t high = edit.end < size ? model[edit.end] : low + 200'000;
    const std::size_t count = random() % 3 == 0 ? random() % 3000 : random() % 3;
    Positions values = Rising(random, low, count);
    // The text after the edit moves so that it stays above the new entries.
    const std::uint32_t top = values.empty() ? low : values.back();
    // The smallest move that keeps the order. With top 500 and high 480 it is 21, which puts 480
    // at 501; with high 510 it is -9, and the wish of -2 below wins, giving 508.
    const std::int64_t least = std::int64_t{top} + 1 - std::int64_t{high};
    edit.delta = std::max<std::int64_t>(least, random() % 3 == 0 ? 70'000 : -2);
    if (edit.end == size)
        edit.delta = 0;
    edit.values = std::move(values);
    return edit;
}

void Apply(Positions &model, const Edit &edit)
{
    // Builds the result the plain way: the entries before the edit, the new values, then the rest
    // moved by delta.
    Positions after(model.begin(), model.begin() + static_cast<std::ptrdiff_t>(edit.first));
    after.insert(after.end(), edit.values.begin(), edit.values.end());
    for (std::size_t i = edit.end; i < model.size(); ++i)
        after.push_back(static_cast<std::uint32_t>(model[i] + edit.delta));
    model.swap(after);
}

void Apply(PackedPositions &packed, const Edit &edit)
{
    // Preparing and committing count as one edit here, so the out-of-memory test below covers a
    // throw from either step.
    packed.Commit(packed.Prepare(edit.first, edit.end, edit.delta, edit.values));
}

TEST(PackedPositionsTest, RandomEditsAgreeWithAPlainVector)
{
    for (const bool keepsTakeBack : {false, true}) {
        SCOPED_TRACE(keepsTakeBack ? "take-back kept" : "no take-back");
        // Seeded anew for each mode, so both go through the same edits.
        std::mt19937 random(1234);
        Positions model = Rising(random, 0, 20'000);
        PackedPositions packed = PackedPositions::Of(model);
        if (keepsTakeBack)
            packed.KeepTakeBack();
        ExpectSame(packed, model);
        for (int round = 0; round < 300; ++round) {
            SCOPED_TRACE(round);
            const Edit edit = RandomEdit(random, model);
            Apply(packed, edit);
            Apply(model, edit);
            // Makes the edit just done part of the state a later RollBack would return to.
            if (keepsTakeBack)
                packed.Accept();
            if (round % 10 == 0)
                ExpectSame(packed, model);
        }
        ExpectSame(packed, model);
    }
}

TEST(PackedPositionsTest, RollBackRestoresTheAcceptedEntries)
{
    std::mt19937 random(99);
    Positions model = Rising(random, 0, 10'000);
    PackedPositions packed = PackedPositions::Of(model);
    packed.KeepTakeBack();
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        // A run of edits, then kept or taken back as a whole.
        Positions edited = model;
        const int edits = 1 + static_cast<int>(random() % 5);
        for (int k = 0; k < edits; ++k) {
            const Edit edit = RandomEdit(random, edited);
            // The edits go to a copy, while model stays at the last accepted entries. A roll-back
            // then needs no change to the model, and an accept makes the copy the new model.
            Apply(packed, edit);
            Apply(edited, edit);
        }
        if (random() % 2 == 0) {
            packed.RollBack();
        } else {
            packed.Accept();
            model.swap(edited);
        }
        if (round % 10 == 0)
            ExpectSame(packed, model);
    }
    ExpectSame(packed, model);
}

TEST(PackedPositionsTest, BlocksStayWithinSixteenBitsAndTheirSize)
{
    struct Row
    {
        const char *name;
        Positions positions;
        std::size_t blocks;
    };
    // The positions 0 to 4,999 all fit one block's 16-bit offsets, so the three blocks come from
    // the size limit alone.
    Positions dense(5000);
    for (std::uint32_t i = 0; i < dense.size(); ++i)
        dense[i] = i;
    // 70,000 and 140,000 each lie too far from the base before them and start a block; 140,001 is
    // at offset 1 from 140,000 and joins it.
    Positions sparse{0, 70'000, 140'000, 140'001};
    // From base 0, 65,535 is the largest offset that fits, and 65,536 begins the second block.
    Positions edge{0, 65'535, 65'536};
    const Row rows[] = {
        {"entries fill blocks", dense, 3},
        {"gaps past 16 bits start blocks", sparse, 3},
        {"an offset of exactly 65,535 fits", edge, 2},
        {"empty", {}, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const PackedPositions packed = PackedPositions::Of(row.positions);
        EXPECT_EQ(packed.BlockList().size(), row.blocks);
        ExpectSame(packed, row.positions);
    }
}

TEST(PackedPositionsTest, JoinedPartsAreOneIndex)
{
    std::mt19937 random(7);
    Positions model;
    std::vector<PackedPositions::Blocks> parts;
    for (int k = 0; k < 4; ++k) {
        // The parts hold 0, 3,000, 6,000 and 9,000 entries, so the first one is empty. Each starts
        // from the last position of the model, which keeps the joined list rising.
        const Positions part = Rising(random, model.empty() ? 0 : model.back(), 3000 * k);
        PackedPositions::Builder builder;
        for (const std::uint32_t position : part)
            builder.Add(position);
        parts.push_back(builder.Finish());
        model.insert(model.end(), part.begin(), part.end());
    }
    // ExpectSame wants the blocks' firsts to run on across the joins, not to start again at 0 with
    // each part.
    ExpectSame(PackedPositions::Join(std::move(parts)), model);
}

// Every allocation of an edit fails in turn: the entries stay as they were, with and without
// take-back.
TEST(PackedPositionsTest, AnEditThatRunsOutOfMemoryChangesNothing)
{
    for (const bool keepsTakeBack : {false, true}) {
        SCOPED_TRACE(keepsTakeBack ? "take-back kept" : "no take-back");
        std::mt19937 random(5);
        Positions model = Rising(random, 0, 8000);
        PackedPositions packed = PackedPositions::Of(model);
        if (keepsTakeBack)
            packed.KeepTakeBack();
        for (int round = 0; round < 40; ++round) {
            SCOPED_TRACE(round);
            const Edit edit = RandomEdit(random, model);
            // Each try lets one more allocation through than the last, with the same edit, until
            // the edit has all it needs and completes.
            for (long allowed = 0;; ++allowed) {
                testing_support::FailingAllocations failing(allowed);
                bool done = false;
                try {
                    Apply(packed, edit);
                    done = true;
                } catch (const std::bad_alloc &) {
                }
                // Stopped before the checks, whose own allocations are no part of the edit.
                const bool refused = failing.Stop();
                if (done) {
                    EXPECT_FALSE(refused);
                    break;
                }
                // An edit that threw must have had an allocation refused; a bad_alloc with any
                // other cause fails the test.
                ASSERT_TRUE(refused);
                ExpectSame(packed, model);
            }
            // The model follows only once the edit has succeeded, so each failed try is compared
            // with the entries before it.
            Apply(model, edit);
            if (keepsTakeBack)
                packed.Accept();
        }
        ExpectSame(packed, model);
    }
}

} // namespace
