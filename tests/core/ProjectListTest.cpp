// Project list text: the item rules of reading, the line format of writing, and the round trip.
#include "core/ProjectList.h"

#include <gtest/gtest.h>

namespace {

using Items = std::vector<std::string>;

struct ParseCase
{
    // Also the name of the generated test, so it must be unique and made of letters, digits or
    // underscores.
    const char *name;
    std::string text;
    Items items;
};

// GoogleTest finds this by argument type and shows the name in its messages in place of the
// struct's raw bytes.
void PrintTo(const ParseCase &row, std::ostream *out)
{
    *out << row.name;
}

class ParseProjectListTest : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(ParseProjectListTest, GivesTheItemsInFileOrder)
{
    EXPECT_EQ(core::ParseProjectList(GetParam().text), GetParam().items);
}

// A line end closes an item and does not open another, so an empty file has no items, while a
// comma promises one more: "a," before a line end gives "a" and "". An opening quote that is never
// closed holds its commas but stops at the line end.
INSTANTIATE_TEST_SUITE_P(
    Rules,
    ParseProjectListTest,
    ::testing::Values(
        ParseCase{"EmptyFile", "", {}},
        ParseCase{
            "EmptyMiddleEntry", "C:\\a.txt\r\n\r\nC:\\b.txt\r\n", {"C:\\a.txt", "", "C:\\b.txt"}},
        ParseCase{
            "CommaSplitsAndSpacesAreSkipped", "C:\\old, new\\a.txt\r\n", {"C:\\old", "new\\a.txt"}},
        ParseCase{"QuotesAreDropped", "\"C:\\a.txt\"\r\n", {"C:\\a.txt"}},
        ParseCase{"CommaInsideQuotesStays", "\"C:\\old, new\\a.txt\"\r\n", {"C:\\old, new\\a.txt"}},
        ParseCase{"NoFinalLineEnd", "C:\\a.txt\r\nC:\\b.txt", {"C:\\a.txt", "C:\\b.txt"}},
        ParseCase{"EndsWithAnEmptyLine", "C:\\a.txt\r\n\r\n", {"C:\\a.txt", ""}},
        ParseCase{"CommaBeforeLineEnd", "a,\r\nb\r\n", {"a", "", "b"}},
        ParseCase{"TwoCommas", "a,,b", {"a", "", "b"}},
        ParseCase{"LoneLineFeedsAndCarriageReturns", "a\nb\rc", {"a", "b", "c"}},
        ParseCase{"TrailingBlanksAndTabsStay", "a \r\n\tb\r\n", {"a ", "\tb"}},
        ParseCase{"TextAfterClosingQuoteIsDropped", "\"a\" x,b\r\n", {"a", "b"}},
        ParseCase{"QuoteInsideAnItemStays", "a\"b\r\n", {"a\"b"}},
        ParseCase{"QuotedItemRunsOverALineEnd", "\"a\r\nb\",c", {"a\r\nb", "c"}},
        ParseCase{"QuoteNeverClosedEndsAtLineEnd", "\"a, b\r\nc\r\n", {"a, b", "c"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FormatProjectListTest, WritesOneLinePerEntryEndedByCrLf)
{
    // An empty entry is a bare CR LF, which sets a list with one empty entry apart from an empty
    // list.
    EXPECT_EQ(core::FormatProjectList({"C:\\a.txt", "", "C:\\b.txt"}),
              "C:\\a.txt\r\n\r\nC:\\b.txt\r\n");
    EXPECT_EQ(core::FormatProjectList({}), "");
}

TEST(FormatProjectListTest, QuotesOnlyEntriesThatWouldNotReadBack)
{
    // A comma, a leading space or a line break needs quotes. A trailing space and a quote inside
    // an entry survive reading without them, so those lines stay bare.
    EXPECT_EQ(
        core::FormatProjectList({"C:\\old, new\\a.txt", " lead", "trail ", "in\"side", "a\r\nb"}),
        "\"C:\\old, new\\a.txt\"\r\n\" lead\"\r\ntrail \r\nin\"side\r\n\"a\r\nb\"\r\n");
}

TEST(FormatProjectListTest, EntriesWithCommasAndSpacesReadBackAsWritten)
{
    // The lone byte E9 must pass through untouched: reading and writing at this level convert no
    // encoding.
    const Items entries{
        "C:\\a.txt", "", "C:\\old, new\\a.txt", " C:\\lead.txt", ",", " ", "x\xE9.txt", "a\r\nb"};
    EXPECT_EQ(core::ParseProjectList(core::FormatProjectList(entries)), entries);
}

TEST(CanBeListedTest, RefusesEveryEntryThatWouldNotReadBackAsItself)
{
    // The format has no way to write a quote inside quotes. An entry is refused when it begins
    // with a quote, or when it holds one and also needs quoting for a comma, a leading space or a
    // line break; in"side needs no quoting and passes.
    const std::pair<std::string, bool> cases[] = {
        {"C:\\a.txt", true},
        {"in\"side", true},
        {"C:\\old, new\\a.txt", true},
        {"", true},
        {"\"C:\\a.txt\"", false}, // would read back without its quotes
        {"C:\\old, new\\a\".txt", false},
        {" \"lead", false},
        {"a\"\r\nb", false},
        {"\"open", false},
        {"\"a\"b", false},      // would read back as a
        {"\"\"F", false},       // as an empty item
        {"\"x\" y.txt", false}, // as x
    };
    for (const auto &[entry, listed] : cases) {
        SCOPED_TRACE(entry);
        EXPECT_EQ(core::CanBeListed(entry), listed);
    }
}

} // namespace
