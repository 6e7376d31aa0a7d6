// The Manipulation transforms and the command that applies one to the selection.
#include "core/Transforms.h"
#include "core/CaseMapping.h"
#include "core/MemoryEditBuffer.h"

#include <gtest/gtest.h>

namespace {

// These transforms work on single bytes. Only ASCII letters and digits are removed, so C9, B2 and
// BD stay. Reversing turns CR LF into LF CR, which is why a second reversal restores the text. The
// byte DF has no capital in Windows-1252 and is kept by the upper-case mapping.
TEST(TransformsTest, TransformTexts)
{
    struct Row
    {
        const char *name;
        core::Transform transform;
        std::string text;
        std::string expected;
    };
    const Row rows[] = {
        {"letters", core::RemoveLetters, "Ab1-z\xC9", "1-\xC9"},
        {"letters only", core::RemoveLetters, "AZaz", ""},
        {"numbers", core::RemoveNumbers, "a1b22c\xB2\xBD", "abc\xB2\xBD"},
        {"numbers 0 and 9", core::RemoveNumbers, "0x9", "x"},
        {"reverse", core::ReverseText, "ab\r\nc", "c\n\rba"},
        {"reverse back", core::ReverseText, "c\n\rba", "ab\r\nc"},
        {"reverse empty", core::ReverseText, "", ""},
        {"upper",
         core::ToUpperCase,
         "stra\xDF"
         "e",
         "STRA\xDF"
         "E"},
        {"lower", core::ToLowerCase, "\xC9T\xC9", "\xE9t\xE9"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.transform(row.text), row.expected);
    }
}

// A pattern that is not exactly one character long, empty or "an", leaves the text as it was. An
// empty replacement is allowed and deletes each match.
TEST(TransformsTest, ReplaceCharacterMatchesOneCharacterOnly)
{
    EXPECT_EQ(core::ReplaceCharacter("banana", "a", "oo"), "boonoonoo");
    EXPECT_EQ(core::ReplaceCharacter("banana", "an", "oo"), "banana");
    EXPECT_EQ(core::ReplaceCharacter("banana", "", "oo"), "banana");
    EXPECT_EQ(core::ReplaceCharacter("banana", "a", ""), "bnn");
    EXPECT_EQ(core::ReplaceCharacter("aa", "a", "aa"), "aaaa"); // the walk never sees its output
}

TEST(TransformSelectionTest, ReplacesTheSelectionByItsTransform)
{
    struct Row
    {
        std::size_t selStart;
        std::size_t selLength;
        core::Transform transform;
        std::string expected;
        // The caret lands after the transformed text, so it depends on the new length: "d3f" at 4
        // becomes "df", and 4 + 2 gives 6. When everything is removed it stays at the start.
        std::size_t caret;
        // A replacement must be reported once, not as a deletion and an insertion.
        int changes;
    };
    const Row rows[] = {
        {0, 3, core::ToUpperCase, "ABC d3f", 3, 1},
        {4, 3, core::RemoveNumbers, "abc df", 6, 1},
        {0, 3, core::RemoveLetters, " d3f", 0, 1},
        {2, 0, core::ReverseText, "abc d3f", 2, 0}, // nothing selected: nothing changes
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.expected);
        core::MemoryEditBuffer document("abc d3f");
        int changes = 0;
        // Set before the selection is made, so a selection call that reported a change would spoil
        // the count.
        document.SetChangeHandler([&changes] { ++changes; });
        document.SetSelStart(row.selStart);
        document.SetSelLength(row.selLength);
        core::TransformSelection(&document, row.transform);
        EXPECT_EQ(document.Text(), row.expected);
        EXPECT_EQ(document.SelStart(), row.caret);
        EXPECT_EQ(document.SelLength(), 0u);
        EXPECT_EQ(changes, row.changes);
        // The command leaves the focus to its caller.
        EXPECT_EQ(document.FocusRequests(), 0);
    }
}

// With a null document the transform must not even be called, which the flag shows.
TEST(TransformSelectionTest, NoActiveDocumentDoesNothing)
{
    bool called = false;
    core::TransformSelection(nullptr, [&called](std::string_view text) {
        called = true;
        return std::string(text);
    });
    EXPECT_FALSE(called);
}

// For UTF-8 the characters change places while the bytes inside each keep their order: CE A9 stays
// CE A9. The encoding argument decides this, since the same function reverses byte by byte for
// Windows-1252.
TEST(TransformsTest, Utf8TextsAreTransformedByCodePoints)
{
    using core::TextEncoding;
    EXPECT_EQ(core::ReverseTextOf("a\xCE\xA9\xF0\x9F\x98\x80\r\n", TextEncoding::Utf8),
              "\n\r\xF0\x9F\x98\x80\xCE\xA9"
              "a");
    EXPECT_EQ(core::ReverseTextOf("ab\xE9", TextEncoding::Windows1252),
              "\xE9"
              "ba");
    EXPECT_EQ(core::UpperCaseOf("\xCF\x89mega \xC3\x9F", TextEncoding::Utf8),
              "\xCE\xA9MEGA \xC3\x9F");
    EXPECT_EQ(core::UpperCaseOf("caf\xE9", TextEncoding::Windows1252), "CAF\xC9");
    EXPECT_EQ(core::LowerCaseOf("\xD0\x96", TextEncoding::Utf8), "\xD0\xB6");
    // Removing ASCII letters and digits never touches the bytes of other characters.
    EXPECT_EQ(core::RemoveLetters("a\xCE\xA9z9"),
              "\xCE\xA9"
              "9");
}

} // namespace
