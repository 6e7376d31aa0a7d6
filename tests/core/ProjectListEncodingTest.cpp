// Project list files in both encodings: what each reads as, what a list is written in, and that
// every list reads back as it was written.
#include "core/ProjectListEncoding.h"

#include <gtest/gtest.h>

namespace {

using Entries = std::vector<std::string>;

TEST(ProjectListEncodingTest, ReadsUtf8AsUtf8AndAnyOtherAsWindows1252)
{
    // The bytes are valid UTF-8, so the entries come back unchanged.
    EXPECT_EQ(core::ReadProjectListFile("\xCE\xA9mega.txt\r\ncaf\xC3\xA9.txt\r\n"),
              (Entries{"\xCE\xA9mega.txt", "caf\xC3\xA9.txt"}));
    // A lone E9 before a full stop is not valid UTF-8, so the whole file is taken as Windows-1252:
    // E9 becomes C3 A9, and 80 the three bytes of the euro sign.
    EXPECT_EQ(core::ReadProjectListFile("caf\xE9.txt\r\n\"a, \x80\"\r\n"),
              (Entries{"caf\xC3\xA9.txt", "a, \xE2\x82\xAC"}));
    EXPECT_EQ(core::ReadProjectListFile("a.txt,b.txt"), (Entries{"a.txt", "b.txt"}));
}

TEST(ProjectListEncodingTest, WritesWindows1252WhenEveryEntryFitsElseUtf8)
{
    // Entries are UTF-8 in memory, bytes are the file. One omega puts the whole list in UTF-8. The
    // last entry would fit Windows-1252 as C3 A9, but those bytes would read back as a single é,
    // so it too is written in UTF-8.
    const struct
    {
        const char *what;
        Entries entries;
        std::string bytes;
    } rows[] = {
        {"ASCII", {"a.txt", "x, y"}, "a.txt\r\n\"x, y\"\r\n"},
        {"Windows-1252, as lists always were",
         {"caf\xC3\xA9.txt", "\xE2\x82\xAC"},
         "caf\xE9.txt\r\n\x80\r\n"},
        {"a character outside Windows-1252",
         {"caf\xC3\xA9.txt", "\xCE\xA9mega.txt"},
         "caf\xC3\xA9.txt\r\n\xCE\xA9mega.txt\r\n"},
        {"Windows-1252 bytes that would read as UTF-8",
         {"\xC3\x83\xC2\xA9.txt"},
         "\xC3\x83\xC2\xA9.txt\r\n"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        const std::string bytes = core::ProjectListFileBytes(row.entries);
        EXPECT_EQ(bytes, row.bytes);
        EXPECT_EQ(core::ReadProjectListFile(bytes), row.entries);
    }
}

} // namespace
