// The code page at the edges: every byte survives a trip through UTF-16 and UTF-8, and whatever
// has no byte becomes one '?'.
#include "core/Windows1252.h"

#include <gtest/gtest.h>

namespace {

std::string AllBytes()
{
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte)
        bytes.push_back(static_cast<char>(byte));
    return bytes;
}

TEST(Windows1252Test, EveryByteIsOneCharacterAndBack)
{
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const char c = static_cast<char>(byte);
        EXPECT_EQ(core::ByteFromCodePoint(core::CodePointFromByte(c)), c);
    }
    // The ones the code page leaves unassigned stand for themselves; the rest of 0x80-0x9F are
    // typographic characters.
    for (const int byte : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(core::CodePointFromByte(static_cast<char>(byte)), static_cast<char32_t>(byte));
    EXPECT_EQ(core::CodePointFromByte('\x80'), U'\u20AC');
    EXPECT_EQ(core::CodePointFromByte('\x9F'), U'\u0178');
    EXPECT_EQ(core::CodePointFromByte('\xE9'), U'\u00E9');
}

TEST(Windows1252Test, WholeTextsRoundTripAtEveryAlignment)
{
    // The ASCII fast paths work in blocks of eight: put the non-ASCII bytes at every offset.
    const std::string bytes = AllBytes();
    for (std::size_t shift = 0; shift < 9; ++shift) {
        SCOPED_TRACE(shift);
        const std::string text = std::string(shift, 'x') + bytes + std::string(shift, 'y');
        const std::u16string utf16 = core::ToUtf16(text);
        ASSERT_EQ(utf16.size(), text.size());
        EXPECT_EQ(core::FromUtf16(utf16), text);
        EXPECT_EQ(core::FromUtf8(core::ToUtf8(text)), text);
    }
    EXPECT_EQ(core::ToUtf8("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(core::ToUtf16("\x93x\x94"), u"\u201Cx\u201D");
}

TEST(Windows1252Test, CharactersOutsideTheCodePageBecomeOneQuestionMark)
{
    struct Row
    {
        const char *name;
        std::u16string utf16;
        std::string utf8;
        std::string expected;
    };
    const Row rows[] = {
        {"Greek omega",
         u"a\u03A9b",
         "a\xCE\xA9"
         "b",
         "a?b"},
        {"U+0080, whose byte is the euro sign", u"\u0080", "\xC2\x80", "?"},
        {"astral character",
         u"a\U0001F600b",
         "a\xF0\x9F\x98\x80"
         "b",
         "a?b"},
        {"euro sign", u"\u20AC", "\xE2\x82\xAC", "\x80"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(core::FromUtf16(row.utf16), row.expected);
        EXPECT_EQ(core::FromUtf8(row.utf8), row.expected);
    }
}

TEST(Windows1252Test, MalformedInputBecomesQuestionMarks)
{
    EXPECT_EQ(core::FromUtf16(u"a\xD800"
                              u"b"),
              "a?b");                             // lone high surrogate
    EXPECT_EQ(core::FromUtf16(u"a\xDC00"), "a?"); // lone low surrogate
    struct Row
    {
        std::string utf8;
        std::string expected;
    };
    const Row rows[] = {
        {"a\x80"
         "b",
         "a?b"},         // stray continuation byte
        {"a\xC3", "a?"}, // cut short at the end
        {"\xE2\x82"
         "b",
         "?b"},                // cut short before a letter
        {"\xC0\xAF", "?"},     // overlong form
        {"\xED\xA0\x80", "?"}, // encoded surrogate
        {"\xFF"
         "a",
         "?a"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.expected);
        EXPECT_EQ(core::FromUtf8(row.utf8), row.expected);
    }
}

} // namespace
