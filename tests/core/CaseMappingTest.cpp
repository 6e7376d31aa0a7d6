// The fixed case tables: which characters pair up, which stay, and that texts keep their length.
#include "core/CaseMapping.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Checks the case functions for single characters and for whole texts. Two tests pin chosen
// characters with and without a partner, and a third walks all 256 byte values to show that the
// mapping is one to one. The last compares whole texts with the single-character functions, so it
// relies on the others to prove those right.
TEST(CaseMappingTest, PairsMapBothWays)
{
    struct Pair
    {
        char lower;
        char upper;
    };
    const Pair pairs[] = {{'a', 'A'},
                          {'z', 'Z'},
                          {'\xE0', '\xC0'},
                          {'\xE9', '\xC9'},
                          {'\xFE', '\xDE'},
                          {'\xF8', '\xD8'},
                          {'\x9A', '\x8A'},
                          {'\x9C', '\x8C'},
                          {'\x9E', '\x8E'},
                          {'\xFF', '\x9F'}};
    for (const Pair pair : pairs) {
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(pair.lower)));
        EXPECT_EQ(core::UpperCaseChar(pair.lower), pair.upper);
        EXPECT_EQ(core::LowerCaseChar(pair.upper), pair.lower);
        EXPECT_EQ(core::UpperCaseChar(pair.upper), pair.upper);
        EXPECT_EQ(core::LowerCaseChar(pair.lower), pair.lower);
    }
}

TEST(CaseMappingTest, CharactersWithoutACounterpartStay)
{
    // ß, µ, ƒ, ÷, ×, ª, º, and the neighbours of the letter ranges.
    for (const char c : std::string("\xDF\xB5\x83\xF7\xD7\xAA\xBA@[`{09 \r\n\x80\xA0")) {
        // Going through unsigned char makes the trace show 223 for '\xDF', not -33 where char is
        // signed.
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c)));
        EXPECT_EQ(core::UpperCaseChar(c), c);
        EXPECT_EQ(core::LowerCaseChar(c), c);
    }
}

TEST(CaseMappingTest, EveryByteHasAtMostOnePartner)
{
    // One character to one: mapping back and forth lands on the same character again.
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const char c = static_cast<char>(byte);
        const char upper = core::UpperCaseChar(c);
        const char lower = core::LowerCaseChar(c);
        // A byte may change in one direction at most: 'a' changes only upwards, 'A' only
        // downwards, '5' in neither.
        EXPECT_TRUE(upper == c || lower == c);
        // For 'a', upper is 'A' and lower is 'a' itself, so 'A' must map back to 'a'. For 'A',
        // upper is 'A' again, and its lower case must be the 'a' already found.
        EXPECT_EQ(core::LowerCaseChar(upper), lower == c ? c : lower);
        EXPECT_EQ(core::UpperCaseChar(lower), upper == c ? c : upper);
    }
}

TEST(CaseMappingTest, TextsMapCharacterByCharacterAtEveryAlignment)
{
    // The fixed seed gives the same texts on every run, so a reported round can be repeated.
    std::mt19937 random(3);
    for (int round = 0; round < 200; ++round) {
        // Lengths run from 0 to 39, the empty text included.
        std::string text(random() % 40, '\0');
        for (char &c : text) // mostly ASCII, so both the fast and the table path run
            c = static_cast<char>(random() % 8 == 0 ? random() % 256 : random() % 128);
        const std::string upper = core::ToUpperCase(text);
        const std::string lower = core::ToLowerCase(text);
        ASSERT_EQ(upper.size(), text.size());
        ASSERT_EQ(lower.size(), text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            ASSERT_EQ(upper[i], core::UpperCaseChar(text[i])) << "round " << round << " at " << i;
            ASSERT_EQ(lower[i], core::LowerCaseChar(text[i])) << "round " << round << " at " << i;
        }
    }
    // The literal is split because a hex escape takes every hex digit that follows, and 'e' is
    // one.
    EXPECT_EQ(core::ToUpperCase("stra\xDF"
                                "e"),
              "STRA\xDF"
              "E");
    EXPECT_EQ(core::ToLowerCase("ABCDEFGHIJKLMNOPQRSTUVWXYZ[@"), "abcdefghijklmnopqrstuvwxyz[@");
}

} // namespace
