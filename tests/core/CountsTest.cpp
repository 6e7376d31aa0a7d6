// Character and word counts, including texts too long for a 16-bit word count.
#include "core/Counts.h"

#include <gtest/gtest.h>

namespace {

TEST(CountsTest, WordsAreTheLengthOverFourRoundedHalfToEven)
{
    struct Row
    {
        std::size_t length;
        std::int64_t words;
    };
    const Row rows[] = {{0, 0},
                        {1, 0},
                        {2, 0},
                        {3, 1},
                        {4, 1},
                        {5, 1},
                        {6, 2},
                        {7, 2},
                        {8, 2},
                        {10, 2},
                        {14, 4},
                        {18, 4},
                        {22, 6},
                        {131069, 32767},
                        // Past what 16 bits hold: the true estimate, not a wrapped one.
                        {131070, 32768},
                        {131074, 32768},
                        {400001, 100000}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.length);
        const std::string text(row.length, 'x');
        EXPECT_EQ(core::CountWords(text), row.words);
        EXPECT_EQ(core::CountCharacters(text), static_cast<std::int64_t>(row.length));
    }
}

TEST(CountsTest, ALineBreakCountsTwo)
{
    EXPECT_EQ(core::CountCharacters("ab\r\nc"), 5);
    EXPECT_EQ(core::CountWords("ab\r\nc"), 1);
}

} // namespace
