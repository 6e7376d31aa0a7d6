// The caret's line and column as the status bar shows them, wherever the gap stands.
#include "core/Columns.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using core::LineColumn;
using core::TextDocument;

TEST(Columns, CountsCharactersAndTabStopsFromTheLineStart)
{
    struct Row
    {
        const char *name;
        std::string text;
        std::size_t position;
        LineColumn expected;
        core::TextEncoding encoding = core::TextEncoding::Utf8;
    };
    const std::vector<Row> rows = {
        {"start of the text", "abc", 0, {1, 1}},
        {"end of the text", "abc", 3, {1, 4}},
        {"after CR LF", "ab\r\ncd", 5, {2, 2}},
        {"between CR and LF counts on the first line", "ab\r\ncd", 3, {1, 4}},
        {"after a lone LF", "ab\ncd", 3, {2, 1}},
        {"after a lone CR", "ab\rcd", 4, {2, 2}},
        {"a tab from column 1", "\tx", 1, {1, 9}},
        {"a tab from column 4", "abc\tx", 4, {1, 9}},
        {"a tab at a stop moves a whole stop", "abcdefgh\tx", 9, {1, 17}},
        {"two tabs", "\t\tx", 3, {1, 18}},
        {"empty last line", "a\r\n", 3, {2, 1}},
        {"past the end is the end", "ab", 9, {1, 3}},
        // "é—Ω日" then the 4-byte 😀: one column each, not one per byte.
        {"UTF-8 characters of 2, 3 and 4 bytes",
         "\xC3\xA9\xE2\x80\x94\xCE\xA9\xE6\x97\xA5\xF0\x9F\x98\x80x",
         14,
         {1, 6}},
        {"a tab after UTF-8 characters", "\xCE\xA9\xCE\xA9\tx", 5, {1, 9}},
        {"Windows-1252 bytes are a column each",
         "caf\xE9 \x93x",
         7,
         {1, 8},
         core::TextEncoding::Windows1252},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Every place of the gap, so that both pieces and the split between them count.
        for (std::size_t gap = 0; gap <= row.text.size(); ++gap) {
            // Edits never split a UTF-8 character, so neither does the gap.
            if (row.encoding == core::TextEncoding::Utf8 && gap < row.text.size()
                && (static_cast<unsigned char>(row.text[gap]) & 0xC0) == 0x80)
                continue;
            SCOPED_TRACE(gap);
            TextDocument document;
            core::TextFormat format;
            format.encoding = row.encoding;
            document.Load(std::string(row.text), format);
            document.Replace(gap, 0, "", core::EditKind::Other);
            document.Replace(gap, 0, "#", core::EditKind::Other);
            document.Replace(gap, 1, "", core::EditKind::Other);
            EXPECT_EQ(core::LineColumnOf(document, row.position), row.expected);
        }
    }
}

} // namespace
