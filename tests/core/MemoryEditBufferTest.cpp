// The in-memory edit buffer: clamping, the caret after an assignment, and when Change fires.
#include "core/MemoryEditBuffer.h"

#include <gtest/gtest.h>

namespace {

struct Buffer : testing::Test
{
    void Use(const std::string &text)
    {
        buffer.SetText(text);
        changes = 0;
    }
    void SetUp() override
    {
        buffer.SetChangeHandler([this] { ++changes; });
    }
    core::MemoryEditBuffer buffer;
    int changes = 0;
};

TEST_F(Buffer, SelTextReplacesTheSelectionAndPutsTheCaretAfterIt)
{
    struct Row
    {
        std::string text;
        std::size_t selStart;
        std::size_t selLength;
        std::string inserted;
        std::string expected;
        std::size_t caret;
        int changes;
    };
    const Row rows[] = {
        {"abc", 1, 1, "XYZ", "aXYZc", 4, 1},
        {"abc", 3, 0, "d", "abcd", 4, 1},
        {"abc", 1, 0, "", "abc", 1, 0},  // nothing selected, nothing inserted
        {"abc", 0, 3, "", "", 0, 1},     // deletes the selection
        {"abc", 1, 1, "b", "abc", 2, 0}, // the same text again: no Change, caret still moves
        {"", 0, 0, "a\r\nb", "a\r\nb", 4, 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text + " <- " + row.inserted);
        Use(row.text);
        buffer.SetSelStart(row.selStart);
        buffer.SetSelLength(row.selLength);
        buffer.SetSelText(row.inserted);
        EXPECT_EQ(buffer.Text(), row.expected);
        EXPECT_EQ(buffer.SelStart(), row.caret);
        EXPECT_EQ(buffer.SelLength(), 0u);
        EXPECT_EQ(changes, row.changes);
    }
}

TEST_F(Buffer, SelectionIsClampedToTheText)
{
    Use("abc");
    buffer.SetSelStart(10);
    EXPECT_EQ(buffer.SelStart(), 3u);
    buffer.SetSelLength(10);
    EXPECT_EQ(buffer.SelLength(), 0u);
    buffer.SetSelStart(1);
    buffer.SetSelLength(10);
    EXPECT_EQ(buffer.SelLength(), 2u);
    EXPECT_EQ(buffer.SelText(), "bc");
    EXPECT_EQ(changes, 0);
}

TEST_F(Buffer, SelStartThrowsTheSelectionAway)
{
    Use("abcdef");
    buffer.SetSelStart(1);
    buffer.SetSelLength(3);
    EXPECT_EQ(buffer.SelText(), "bcd");
    buffer.SetSelStart(2);
    EXPECT_EQ(buffer.SelLength(), 0u);
    EXPECT_EQ(buffer.SelText(), "");
}

TEST_F(Buffer, NewTextPutsTheCaretAtZeroAndChangesOnce)
{
    Use("abc");
    buffer.SetSelStart(1);
    buffer.SetSelLength(2);
    buffer.SetText("wxyz");
    EXPECT_EQ(buffer.SelStart(), 0u);
    EXPECT_EQ(buffer.SelLength(), 0u);
    EXPECT_EQ(changes, 1);
    buffer.SetSelStart(2);
    buffer.SetText("wxyz"); // the same text: caret reset, no Change
    EXPECT_EQ(buffer.SelStart(), 0u);
    EXPECT_EQ(changes, 1);
}

TEST_F(Buffer, DefaultsOfADocumentBox)
{
    EXPECT_EQ(buffer.Font(), (core::FontRecord{"Courier New", false, false, 9.75f}));
    EXPECT_EQ(buffer.BackColor(), core::Color::WindowBackground());
    EXPECT_EQ(buffer.ForeColor(), core::Color::WindowText());
}

} // namespace
