// Replace All's single sweep against a literal pass-by-pass replacement: each pass reads the
// whole text afresh, folds it to lower case when the search ignores case, searches from
// SearchStart with a plain character loop, replaces one occurrence through the selection and
// resumes one character after it began; an occurrence wholly inside the replacement of the pass
// before is passed over. Thousands of random small cases must come out the same.
#include "core/CaseMapping.h"
#include "core/MemoryEditBuffer.h"
#include "core/Search.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using core::MemoryEditBuffer;

std::int32_t
LiteralFindPosition(std::int32_t start, const std::string &text, const std::string &pattern)
{
    if (pattern.empty())
        return 0;
    for (std::size_t i = start < 1 ? 0 : start - 1; i + pattern.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < pattern.size() && text[i + k] == pattern[k])
            ++k;
        if (k == pattern.size())
            return static_cast<std::int32_t>(i + 1);
    }
    return 0;
}

core::SearchNotice LiteralReplaceAll(MemoryEditBuffer &document,
                                     const std::string &search,
                                     const std::string &replacement,
                                     bool caseSensitive,
                                     std::int32_t &searchStart,
                                     std::int32_t count)
{
    std::int32_t lastStart = 0; // where the previous pass's replacement begins; 0 before any
    for (int pass = 0;; ++pass) {
        if (pass > 10000) {
            ADD_FAILURE() << "the literal passes do not end";
            break;
        }
        const std::string text = document.Text();
        const std::string mappedText = caseSensitive ? text : core::ToLowerCase(text);
        const std::string mappedSearch = caseSensitive ? search : core::ToLowerCase(search);
        std::int32_t p = LiteralFindPosition(searchStart, mappedText, mappedSearch);
        const auto afterLast = static_cast<std::int32_t>(lastStart + replacement.size());
        if (p != 0 && lastStart != 0 && p + static_cast<std::int32_t>(search.size()) <= afterLast) {
            searchStart = afterLast;
            p = LiteralFindPosition(searchStart, mappedText, mappedSearch);
        }
        if (p == 0)
            break;
        document.SetSelStart(p - 1);
        document.SetSelLength(search.size());
        document.SetSelText(replacement);
        document.SetFocus();
        searchStart = p + 1;
        lastStart = p;
    }
    searchStart = 1;
    return core::FinishedNotice(count);
}

std::string RandomText(std::mt19937 &random, const std::string &alphabet, std::size_t maxLength)
{
    std::uniform_int_distribution<std::size_t> length(0, maxLength);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string text(length(random), '\0');
    for (char &c : text)
        c = alphabet[pick(random)];
    return text;
}

std::string Printable(const std::string &text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (static_cast<unsigned char>(c) >= 0x80)
            out += "\\x" + std::to_string(static_cast<unsigned char>(c));
        else
            out += c;
    }
    return '"' + out + '"';
}

struct Outcome
{
    std::string text;
    std::size_t selStart;
    std::size_t selLength;
    std::int32_t searchStart;
    std::optional<core::SearchNotice> notice;
    int changes;
    int focusRequests;
};

TEST(ReplaceAllDifferentialTest, SweepMatchesThePassByPassReplacement)
{
    // Texts long enough to cross the eight-byte blocks of the folded search.
    const std::string alphabets[] = {"ab",
                                     "aA",
                                     "a\r\n",
                                     "aAbB",
                                     "\x9A\x8A\xFF\x9F"
                                     "a"};
    std::mt19937 random(20240611);
    for (int round = 0; round < 6000; ++round) {
        const std::string &alphabet = alphabets[round % std::size(alphabets)];
        const std::string text = RandomText(random, alphabet, 24);
        const std::string search = RandomText(random, alphabet, 3);
        const std::string replacement = RandomText(random, alphabet, 4);
        const bool caseSensitive = random() % 2 == 0;
        const auto start = static_cast<std::int32_t>(random() % (text.size() + 4)) - 1;
        const auto selStart = random() % (text.size() + 1);
        const auto selLength = random() % (text.size() + 1);
        SCOPED_TRACE(Printable(search) + " by " + Printable(replacement) + " in " + Printable(text)
                     + (caseSensitive ? " case-sensitive" : " ignoring case") + " from "
                     + std::to_string(start));

        auto run = [&](bool literal) {
            MemoryEditBuffer document(text);
            document.SetSelStart(selStart);
            document.SetSelLength(selLength);
            Outcome outcome{};
            document.SetChangeHandler([&outcome] { ++outcome.changes; });
            outcome.searchStart = start;
            outcome.notice
                = literal
                      ? LiteralReplaceAll(
                          document, search, replacement, caseSensitive, outcome.searchStart, 5)
                      : core::ReplaceAll(
                          &document, search, replacement, caseSensitive, outcome.searchStart, 5);
            outcome.text = document.Text();
            outcome.selStart = document.SelStart();
            outcome.selLength = document.SelLength();
            outcome.focusRequests = document.FocusRequests();
            return outcome;
        };
        const Outcome expected = run(true);
        const Outcome actual = run(false);
        ASSERT_EQ(actual.text, expected.text);
        ASSERT_EQ(actual.selStart, expected.selStart);
        ASSERT_EQ(actual.selLength, expected.selLength);
        ASSERT_EQ(actual.searchStart, expected.searchStart);
        ASSERT_EQ(actual.notice, expected.notice);
        // The passes as one assignment: one Change when the text changed, one focus request
        // when anything was replaced.
        ASSERT_EQ(actual.changes, actual.text != text ? 1 : 0);
        ASSERT_EQ(actual.focusRequests, expected.focusRequests > 0 ? 1 : 0);
    }
}

} // namespace
