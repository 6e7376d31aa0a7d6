// Searches and case mappings over Unicode in UTF-8 buffers: positions and lengths in code points,
// not case-sensitive by simple case folding, upper and lower case by simple case mapping; and the
// folded search against a plain model at every alignment.
#include "core/Counts.h"
#include "core/MemoryEditBuffer.h"
#include "core/Search.h"
#include "core/TextDocument.h"
#include "core/TextMatcher.h"
#include "core/UnicodeCase.h"
#include "core/Utf8.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

using core::TextEncoding;

struct SearchRow
{
    const char *what;
    const char *pattern;
    const char *text;
    bool caseSensitive;
    std::size_t selStart; // in code points; npos: not found
    // The match as it is spelled in the text, which may differ from the pattern in its bytes and
    // even in their number.
    const char *selected;
};

// The same value as std::string::npos, too large to be a real position, so it can mark the rows
// that expect no match.
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Positions count code points: in the first row five letters and a space precede the match, which
// gives 6, although it begins at byte 7 because ï takes two. Folding maps one character to one
// character, so "ss" cannot match ß, while the Kelvin sign, three bytes long, matches the single
// byte k.
const SearchRow kSearches[] = {
    {"Greek capitals find small letters",
     "\xCE\xA9MEGA",
     "na\xC3\xAFve \xCF\x89mega",
     false,
     6,
     "\xCF\x89mega"},
    {"an accented capital finds its small letter", "\xC3\x89", "caf\xC3\xA9", false, 3, "\xC3\xA9"},
    {"k finds the Kelvin sign, in other bytes",
     "ok",
     "\xE6\x97\xA5o\xE2\x84\xAA",
     false,
     1,
     "o\xE2\x84\xAA"},
    {"final sigma folds as sigma", "\xCF\x83", "\xCE\xBB\xCF\x82", false, 1, "\xCF\x82"},
    {"capital sharp s finds sharp s",
     "\xC3\x9F",
     "Stra\xE1\xBA\x9E"
     "e",
     false,
     4,
     "\xE1\xBA\x9E"},
    {"ss does not find sharp s: one to one only",
     "ss",
     "Stra\xC3\x9F"
     "e",
     false,
     kNone,
     ""},
    {"the dotted capital I has no simple folding", "i", "\xC4\xB0", false, kNone, ""},
    {"Cyrillic",
     "\xD0\x9C\xD0\x98\xD0\xA0",
     "\xD0\xBC\xD0\xB8\xD1\x80",
     false,
     0,
     "\xD0\xBC\xD0\xB8\xD1\x80"},
    {"CJK after an emoji",
     "\xE6\x97\xA5\xE6\x9C\xAC",
     "\xF0\x9F\x98\x80 \xE6\x97\xA5\xE6\x9C\xAC",
     false,
     2,
     "\xE6\x97\xA5\xE6\x9C\xAC"},
    {"a base letter before its combining mark", "e", "xe\xCC\x81", false, 1, "e"},
    {"case-sensitive compares code points",
     "\xCF\x89mega",
     "\xCE\xA9MEGA \xCF\x89mega",
     true,
     6,
     "\xCF\x89mega"},
    {"case-sensitive misses the other case", "\xCF\x89", "\xCE\xA9", true, kNone, ""},
    {"right to left",
     "\xD7\xA9\xD7\x9C",
     "a \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
     false,
     2,
     "\xD7\xA9\xD7\x9C"},
};

// Gives the same text in both kinds of buffer, so each search is held to one result whatever the
// storage. Shared pointers are used because the braced list copies its elements, which unique
// pointers would not allow.
std::vector<std::shared_ptr<core::EditBuffer>> Utf8Buffers(const std::string &text)
{
    auto document = std::make_shared<core::TextDocument>(core::TextFormat{});
    document->SetText(text);
    return {std::make_shared<core::MemoryEditBuffer>(text, TextEncoding::Utf8), document};
}

TEST(UnicodeSearchTest, FindNextSelectsCodePoints)
{
    for (const SearchRow &row : kSearches) {
        SCOPED_TRACE(row.what);
        // The buffers are made anew for each row, so no selection is carried over from the row
        // before.
        for (const auto &buffer : Utf8Buffers(row.text)) {
            // The search start counts from 1, unlike SelStart, which counts from 0.
            std::int32_t searchStart = 1;
            const auto notice = core::FindNext(
                buffer.get(), nullptr, row.pattern, row.caseSensitive, searchStart);
            if (row.selStart == kNone) {
                EXPECT_EQ(notice, core::NotFoundNotice());
                continue;
            }
            EXPECT_FALSE(notice);
            EXPECT_EQ(buffer->SelStart(), row.selStart);
            // The length follows the pattern's code points and not the bytes found: "ok" selects 2
            // characters where the text holds four bytes, o and the Kelvin sign.
            EXPECT_EQ(buffer->SelLength(), core::CountCodePoints(row.pattern));
            EXPECT_EQ(buffer->SelText(), row.selected);
            // The next search begins one character after the start of this hit, not after its end.
            // A hit at 6 is character 7 counted from 1, so the new start is 8.
            EXPECT_EQ(searchStart, static_cast<std::int32_t>(row.selStart) + 2);
        }
    }
}

// The text has seven code points with the omegas at 0, 2 and 6. Counted in bytes they would be at
// 0, 3 and 10, so a mix-up of the two units shows in the expected numbers.
TEST(UnicodeSearchTest, SearchStartCountsCodePointsAndReplaceKeepsThemWhole)
{
    const std::string text = "\xCE\xA9 \xCF\x89 \xE6\x97\xA5 \xCE\xA9";
    for (const auto &buffer : Utf8Buffers(text)) {
        // Start 2 is the space after the first omega, so that one is passed over and the small
        // letter at 2 is hit. The start then becomes 4, and the next hit is the capital at 6.
        std::int32_t searchStart = 2;
        EXPECT_FALSE(core::FindNext(buffer.get(), nullptr, "\xCF\x89", false, searchStart));
        EXPECT_EQ(buffer->SelStart(), 2u);
        EXPECT_EQ(searchStart, 4);
        EXPECT_FALSE(core::FindNext(buffer.get(), nullptr, "\xCF\x89", false, searchStart));
        EXPECT_EQ(buffer->SelStart(), 6u);
        EXPECT_EQ(core::CountOccurrences("\xCF\x89", buffer->TextView(), false, TextEncoding::Utf8),
                  3);

        // Back to the first character, since the searches above have moved the start and the
        // replacement has to reach all three omegas.
        searchStart = 1;
        core::ReplaceAll(
            buffer.get(), nullptr, "\xCE\xA9", "\xF0\x9F\x98\x80!", false, searchStart, 3);
        EXPECT_EQ(buffer->Text(),
                  "\xF0\x9F\x98\x80! \xF0\x9F\x98\x80! \xE6\x97\xA5 \xF0\x9F\x98\x80!");
        // The caret stands at the end of the last replacement, which is the end of the text: 10
        // code points, although 21 bytes.
        EXPECT_EQ(buffer->SelStart(), 10u);
        EXPECT_EQ(buffer->SelLength(), 0u);
    }
}

// Both mappings start from the text column and need not undo each other: the long s becomes S in
// upper case but stays as it is in lower case. Bytes may grow or shrink, the number of characters
// may not, because positions in the buffers are counted in characters.
TEST(UnicodeSearchTest, CaseMappingKeepsTheNumberOfCharacters)
{
    const struct
    {
        const char *text;
        const char *upper;
        const char *lower;
    } rows[] = {
        {"caf\xC3\xA9", "CAF\xC3\x89", "caf\xC3\xA9"},
        {"Stra\xC3\x9F"
         "e",
         "STRA\xC3\x9F"
         "E",
         "stra\xC3\x9F"
         "e"}, // ß stays ß
        {"\xCF\x89mega", "\xCE\xA9MEGA", "\xCF\x89mega"},
        {"\xD0\x9F\xD1\x80\xD0\xB8", "\xD0\x9F\xD0\xA0\xD0\x98", "\xD0\xBF\xD1\x80\xD0\xB8"},
        {"\xC7\x86", "\xC7\x84", "\xC7\x86"},             // the dz digraph
        {"\xEF\xAC\x81", "\xEF\xAC\x81", "\xEF\xAC\x81"}, // the fi ligature stays one
        {"\xC4\xB0", "\xC4\xB0", "i"},                    // fewer bytes, one character
        {"e\xCC\x81 \xE6\x97\xA5 \xF0\x9F\x98\x80",
         "E\xCC\x81 \xE6\x97\xA5 \xF0\x9F\x98\x80",
         "e\xCC\x81 \xE6\x97\xA5 \xF0\x9F\x98\x80"},
        {"\xC5\xBF", "S", "\xC5\xBF"}, // the long s
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(core::ToUpperCaseUtf8(row.text), row.upper);
        EXPECT_EQ(core::ToLowerCaseUtf8(row.text), row.lower);
        EXPECT_EQ(core::CountCodePoints(core::ToUpperCaseUtf8(row.text)),
                  core::CountCodePoints(row.text));
    }
    // A plain ASCII run longer than any text in the table.
    EXPECT_EQ(core::ToUpperCaseUtf8(std::string(40, 'a')), std::string(40, 'A'));
    // CR and LF count as a character each.
    EXPECT_EQ(core::CountCharacters("\xCE\xA9\r\n", TextEncoding::Utf8), 3);
    // Six letters without a space between them give two words, so this is not a count of the runs
    // between spaces.
    EXPECT_EQ(
        core::CountWords("\xCE\xA9\xCE\xA9\xCE\xA9\xCE\xA9\xCE\xA9\xCE\xA9", TextEncoding::Utf8),
        2);
}

// The plain model: code points folded one by one, compared at each code point from `from` on.
std::size_t PlainFoldedFind(const std::string &text, const std::string &pattern, std::size_t from)
{
    // Runs parallel to the folded text: starts[k] is the byte offset of its k-th character.
    // Folding can change the number of bytes, as from the Kelvin sign to k, so offsets must come
    // from the original text.
    std::vector<std::size_t> starts;
    std::u32string folded;
    for (std::size_t i = 0; i < text.size();) {
        const core::DecodedCodePoint decoded = core::DecodeUtf8(text, i);
        starts.push_back(i);
        folded.push_back(core::SimpleCaseFold(decoded.codePoint));
        i += decoded.length;
    }
    std::u32string wanted;
    for (std::size_t i = 0; i < pattern.size();) {
        const core::DecodedCodePoint decoded = core::DecodeUtf8(pattern, i);
        wanted.push_back(core::SimpleCaseFold(decoded.codePoint));
        i += decoded.length;
    }
    // The sum on the left avoids a subtraction that would wrap around when the pattern is longer
    // than the text. The pattern must have at least one character; with an empty one k could reach
    // the size of starts and read past its end.
    for (std::size_t k = 0; k + wanted.size() <= folded.size(); ++k) {
        // The start is a byte offset like the result, while k counts characters, hence the
        // comparison through starts.
        if (starts[k] >= from && folded.compare(k, wanted.size(), wanted) == 0)
            return starts[k];
    }
    return std::string::npos;
}

TEST(UnicodeSearchTest, FoldedSearchAgreesWithAPlainModel)
{
    // Chosen for characters that fold alike with different lengths: k and K have one byte, the
    // Kelvin sign three; s has one, the long s two. The three sigmas are equally long but differ
    // in their bytes. The rest have no partner or only separate the others.
    const std::vector<std::string> alphabet = {"a",
                                               "A",
                                               "k",
                                               "K",
                                               "\xE2\x84\xAA",
                                               "s",
                                               "\xC5\xBF",
                                               "\xCF\x83",
                                               "\xCF\x82",
                                               "\xCE\xA3",
                                               "\xC3\xA9",
                                               "\xC3\x89",
                                               "\xE6\x97\xA5",
                                               "\xF0\x9F\x98\x80",
                                               " "};
    // A fixed seed, so a failing round comes back in every run.
    std::mt19937 random(11);
    const auto randomText = [&](std::size_t count) {
        std::string text;
        for (std::size_t k = 0; k < count; ++k)
            text += alphabet[random() % alphabet.size()];
        return text;
    };
    for (int round = 0; round < 1500; ++round) {
        const std::string text = randomText(random() % 30);
        // One to three characters, because the plain model cannot take an empty pattern. The text
        // may be empty.
        const std::string pattern = randomText(1 + random() % 3);
        const core::TextMatcher matcher(pattern, false, TextEncoding::Utf8);
        for (std::size_t from = 0; from <= text.size(); ++from) {
            // Only starts on a character boundary are compared. The end of the text is a valid
            // start as well, and the size check keeps it from being skipped.
            if (from < text.size() && core::IsContinuationByte(text[from]))
                continue;
            // Filled by Find with the number of bytes matched, which cannot be derived from the
            // pattern: "k" may match one byte or three.
            std::size_t length = 0;
            const std::size_t hit = matcher.Find(text, from, length);
            ASSERT_EQ(hit, PlainFoldedFind(text, pattern, from))
                << "round " << round << " from " << from;
            if (hit != std::string::npos) {
                // However many bytes the hit covers, it must hold as many characters as the
                // pattern.
                ASSERT_EQ(core::CountCodePoints(std::string_view(text).substr(hit, length)),
                          matcher.Characters());
            }
        }
    }
}

TEST(UnicodeSearchTest, LongTextsAreSearchedByLeadingBytesAlike)
{
    // Over a megabyte the search looks for the bytes that begin a character folding as the
    // first one: every form must still be found, and only those.
    const struct
    {
        const char *pattern;
        // Every spelling that must be found for the pattern, in other cases and in other byte
        // lengths.
        std::vector<std::string> forms;
    } rows[] = {
        {"k\xC3\xA9", {"K\xC3\x89", "\xE2\x84\xAA\xC3\xA9", "k\xC3\xA9"}},
        {"\xCF\x83x", {"\xCE\xA3x", "\xCF\x82X", "\xCF\x83x"}},
        {"\xC3\x9F!", {"\xE1\xBA\x9E!", "\xC3\x9F!"}},
        {"\xF0\x9F\x98\x80", {"\xF0\x9F\x98\x80"}},
    };
    // Holds none of the forms but shares leading bytes with some: CE with the capital sigma, F0 9F
    // with the emoji. The search thus meets many candidates that it has to reject.
    const std::string filler = "ab \xCE\xB1\xCE\xB2 \xD0\xB6 \xE6\x97\xA5\xF0\x9F\x91\x8D cd\n";
    for (const auto &row : rows) {
        SCOPED_TRACE(row.pattern);
        std::string text;
        std::vector<std::size_t> expected;
        // Each form follows 20000 fillers of 22 bytes, or 440000 bytes. The size is tested only
        // after a full set of forms, so the text passes three megabytes and ends exactly with a
        // form, which checks a hit at the very end too.
        while (text.size() < (3u << 20)) {
            for (const std::string &form : row.forms) {
                for (int k = 0; k < 20000; ++k)
                    text += filler;
                // Taken before the form is appended, so it is the byte offset where the form
                // begins.
                expected.push_back(text.size());
                text += form;
            }
        }
        const core::TextMatcher matcher(row.pattern, false, TextEncoding::Utf8);
        std::vector<std::size_t> found;
        // Going on from hit + 1 may start inside a multibyte character, as after the Kelvin sign.
        // The search must move on to the next hit from there and not report the same one again.
        for (std::size_t hit = matcher.Find(text, 0); hit != std::string::npos;
             hit = matcher.Find(text, hit + 1))
            found.push_back(hit);
        // Comparing the whole lists catches a false hit as well as a missed one.
        EXPECT_EQ(found, expected);
    }
}

// If a mapping table ever gains an entry from U+20000 on, this fails, and the bound that the
// search relies on has to be raised with it.
TEST(UnicodeSearchTest, NoCodePointBeyondTheCasedPlanesHasACase)
{
    // The search's bound for the characters that can fold alike.
    for (char32_t c = 0x20000; c <= core::kMaxCodePoint; ++c) {
        // ASSERT stops at the first code point that differs; the loop covers 983040 of them, and
        // each could otherwise report its own failure.
        ASSERT_EQ(core::SimpleCaseFold(c), c);
        ASSERT_EQ(core::SimpleUpperCase(c), c);
        ASSERT_EQ(core::SimpleLowerCase(c), c);
    }
}

} // namespace
