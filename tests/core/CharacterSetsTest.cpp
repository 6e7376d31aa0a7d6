// The Insert Character lists: sizes, and the entries that are easy to get wrong.
#include "core/CharacterSets.h"
#include "core/Windows1252.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Positions count from 1, as in the table of the test below, so position 1 reads list[0]; 0 would
// wrap round to an index far past the end.
char32_t At(std::span<const std::string_view> list, std::size_t position)
{
    EXPECT_EQ(list[position - 1].size(), 1u) << position;
    // The lists hold single bytes while the tests name Unicode characters, so each byte is mapped
    // before it is compared: byte 0x83, for one, is U+0192.
    return core::CodePointFromByte(list[position - 1][0]);
}

// Looks at the first byte of each entry alone; that an entry is one byte long is checked by At,
// for the positions it is asked for.
bool Holds(std::span<const std::string_view> list, char32_t codePoint)
{
    return std::any_of(list.begin(), list.end(), [codePoint](std::string_view entry) {
        return core::CodePointFromByte(entry[0]) == codePoint;
    });
}

TEST(CharacterSetsTest, ListsHoldTheirEntriesInOrder)
{
    const auto letters = core::LetterCharacters();
    const auto symbols = core::SymbolCharacters();
    // The sizes stop the test when wrong, because the rows below index as far as 134 and 79.
    ASSERT_EQ(letters.size(), 134u);
    ASSERT_EQ(symbols.size(), 79u);
    struct Row
    {
        bool inLetters;
        std::size_t position;
        char32_t codePoint;
    };
    // A character may stand in a list twice: U+00E7 is at 21 and again at 23, '0' at 70 and at
    // 134. A row therefore pins a place, not just presence.
    const Row rows[] = {
        {true, 1, U'A'},        {true, 2, U'@'},        {true, 21, U'\u00E7'},
        {true, 22, U'\u00A9'},  {true, 23, U'\u00E7'},  {true, 39, U'\u0192'},
        {true, 70, U'0'},       {true, 83, U'\u00BA'},  {true, 95, U'\u0160'},
        {true, 96, U'\u00A7'},  {true, 97, U'\u0161'},  {true, 100, U'\u2020'},
        {true, 113, U'W'},      {true, 114, U'X'},      {true, 122, U'\u0178'},
        {true, 125, U'1'},      {true, 134, U'0'},      {false, 1, U'\u00A0'},
        {false, 2, U'!'},       {false, 32, U'/'},      {false, 33, U'\u201E'},
        {false, 50, U'\u0153'}, {false, 51, U'\u00A1'}, {false, 59, U'\u00AD'},
        {false, 73, U'\u00BD'}, {false, 74, U'\u00BC'}, {false, 79, U'\u00F7'},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.inLetters ? "letters " : "symbols ")
                     + std::to_string(row.position));
        EXPECT_EQ(At(row.inLetters ? letters : symbols, row.position), row.codePoint);
    }
}

TEST(CharacterSetsTest, CharactersTheListsLeaveOut)
{
    for (const auto list : {core::LetterCharacters(), core::SymbolCharacters()}) {
        // Lower-case w is absent although W is entry 113 of the letters.
        for (const char32_t absent : {U'w', U'\u00C7', U'\u00E6', U'\u00F8', U' ', U'\''})
            EXPECT_FALSE(Holds(list, absent)) << static_cast<int>(absent);
    }
    for (const char32_t shared : {U'@', U'\u00A1', U'\u00BA'}) {
        EXPECT_TRUE(Holds(core::LetterCharacters(), shared));
        EXPECT_TRUE(Holds(core::SymbolCharacters(), shared));
    }
}

} // namespace
