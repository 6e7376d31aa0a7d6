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
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Every place of the gap, so that both pieces and the split between them count.
        for (std::size_t gap = 0; gap <= row.text.size(); ++gap) {
            SCOPED_TRACE(gap);
            TextDocument document;
            document.Load(std::string(row.text));
            document.Replace(gap, 0, "", core::EditKind::Other);
            document.Replace(gap, 0, "#", core::EditKind::Other);
            document.Replace(gap, 1, "", core::EditKind::Other);
            EXPECT_EQ(core::LineColumnOf(document, row.position), row.expected);
        }
    }
}

} // namespace
