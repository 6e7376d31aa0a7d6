// Random strings: the draws, the order of the mixed kind, and fresh seeds for every call.
#include "core/RandomStrings.h"
#include "core/StandardRandomSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <set>
#include <vector>

namespace {

// Hands out fixed values and records the seeds it is given.
class FixedSource final : public core::RandomSource
{
public:
    // The values are handed out front to back, whatever seed is given.
    explicit FixedSource(std::deque<double> values)
        : m_values(std::move(values))
    {}
    void Reseed(std::uint64_t seed) override { seeds.push_back(seed); }
    double Next() override
    {
        // The deque must not be empty here, so a row has to supply a value for each draw its
        // operation makes, eight in the table below.
        const double value = m_values.front();
        m_values.pop_front();
        return value;
    }
    std::vector<std::uint64_t> seeds;

private:
    std::deque<double> m_values;
};

// The largest value a source may return. Scaled by 10 or 26 it must still give the last character,
// '9' or 'z', and not one past it.
const double kJustBelowOne = std::nextafter(1.0, 0.0);

TEST(RandomStringsTest, DrawsMapValuesToCharacters)
{
    struct Row
    {
        const char *name;
        std::string (*operation)(core::RandomSource &, core::SeedSequence &, std::uint64_t);
        std::deque<double> values;
        std::string expected;
    };
    // A value is scaled by the number of characters and cut to a whole number: 0.25 * 10 is 2.5
    // and gives '2', 0.3 * 26 is 7.8 and gives 'h', the letter at index 7.
    const Row rows[] = {
        {"digits",
         core::RandomDigits,
         {0, 0.15, 0.25, 0.5, 0.75, 0.95, 0.99, kJustBelowOne},
         "01257999"},
        {"digits from 0", core::RandomDigits, {0, 0, 0, 0, 0, 0, 0, 0}, "00000000"},
        {"letters",
         core::RandomLetters,
         {0, 1.5 / 26, 0.5, 25.5 / 26, kJustBelowOne, 0, 0.3, 0.7},
         "abnzzahs"},
        // Four digit draws first, then four letter draws; the letters come first.
        {"mixed",
         core::RandomMixed,
         {0.15, 0.25, 0.35, kJustBelowOne, 0, 0.5, kJustBelowOne, 0.04},
         "anzb1239"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        FixedSource source(row.values);
        core::SeedSequence seeds;
        EXPECT_EQ(row.operation(source, seeds, 1), row.expected);
        // The source is seeded once for the whole string, not once for each character.
        EXPECT_EQ(source.seeds.size(), 1u);
    }
}

TEST(RandomStringsTest, CallsInTheSameTickGetDifferentSeeds)
{
    core::SeedSequence seeds;
    std::set<std::uint64_t> seen;
    // The ticks repeat and also run backwards. Counting up from the three 5s would give 5, 6 and
    // 7, so the 6 and the 7 that follow must not land on a seed already used.
    const std::uint64_t ticks[] = {5, 5, 5, 6, 6, 4, 100, 100, 7};
    for (const std::uint64_t tick : ticks)
        EXPECT_TRUE(seen.insert(seeds.Next(tick)).second) << "tick " << tick;
}

TEST(RandomStringsTest, SameTickStringsDiffer)
{
    core::StandardRandomSource source;
    core::SeedSequence seeds;
    std::set<std::string> results;
    // The tick stays at 42, so the strings can differ only through the seed sequence. The set
    // drops duplicates, and 50 results remain only if no string came twice.
    for (int i = 0; i < 50; ++i)
        results.insert(core::RandomMixed(source, seeds, 42));
    EXPECT_EQ(results.size(), 50u);
}

TEST(RandomStringsTest, ResultsHaveTheirShape)
{
    core::StandardRandomSource source;
    core::SeedSequence seeds;
    for (std::uint64_t tick = 0; tick < 300; ++tick) {
        const std::string digits = core::RandomDigits(source, seeds, tick);
        const std::string letters = core::RandomLetters(source, seeds, tick);
        const std::string mixed = core::RandomMixed(source, seeds, tick);
        // The lengths are settled before the loop indexes eight characters of each string.
        ASSERT_EQ(digits.size(), 8u);
        ASSERT_EQ(letters.size(), 8u);
        ASSERT_EQ(mixed.size(), 8u);
        for (int i = 0; i < 8; ++i) {
            ASSERT_TRUE(digits[i] >= '0' && digits[i] <= '9') << digits;
            ASSERT_TRUE(letters[i] >= 'a' && letters[i] <= 'z') << letters;
            if (i < 4)
                ASSERT_TRUE(mixed[i] >= 'a' && mixed[i] <= 'z') << mixed;
            else
                ASSERT_TRUE(mixed[i] >= '0' && mixed[i] <= '9') << mixed;
        }
    }
}

TEST(StandardRandomSourceTest, ValuesAreUniformInTheHalfOpenInterval)
{
    core::StandardRandomSource source;
    // A fixed seed keeps the tally the same from run to run.
    source.Reseed(12345);
    int buckets[10] = {};
    const int draws = 100000;
    for (int i = 0; i < draws; ++i) {
        const double value = source.Next();
        ASSERT_GE(value, 0.0);
        ASSERT_LT(value, 1.0);
        // The two checks above keep the index within 0 to 9. Each bucket expects 10,000 draws with
        // a standard deviation of about 95, so the margin below is about 474 either way.
        ++buckets[static_cast<int>(value * 10)];
    }
    // Each tenth within five standard deviations of its expected share.
    for (const int count : buckets)
        EXPECT_NEAR(count, draws / 10, 5 * std::sqrt(draws * 0.1 * 0.9));
    // Seeding again after many draws must lead back to the start of the sequence, with nothing
    // left over from the draws before.
    source.Reseed(12345);
    const double first = source.Next();
    source.Reseed(12345);
    EXPECT_EQ(source.Next(), first);
}

} // namespace
