// Replace All's single sweep against a literal pass-by-pass replacement: each pass reads the
// whole text afresh, folds it to lower case when the search ignores case, searches from
// SearchStart with a plain character loop, replaces one occurrence through the selection and
// resumes one character after it began; an occurrence wholly inside the replacement of the pass
// before is passed over. Thousands of random small cases must come out the same, in
// Windows-1252 and in UTF-8 (characters code points, folded by Unicode simple case folding).
#include "core/CaseMapping.h"
#include "core/MemoryEditBuffer.h"
#include "core/Search.h"
#include "core/UnicodeCase.h"
#include "core/Utf8.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using core::MemoryEditBuffer;
using core::TextEncoding;

// The characters of text, folded when the search ignores case.
std::u32string Characters(const std::string &text, TextEncoding encoding, bool fold)
{
    std::u32string characters;
    for (std::size_t i = 0; i < text.size();) {
        if (encoding == TextEncoding::Windows1252) {
            const char c = fold ? core::LowerCaseChar(text[i]) : text[i];
            characters.push_back(static_cast<unsigned char>(c));
            ++i;
            continue;
        }
        const core::DecodedCodePoint decoded = core::DecodeUtf8(text, i);
        characters.push_back(fold ? core::SimpleCaseFold(decoded.codePoint) : decoded.codePoint);
        i += decoded.length;
    }
    return characters;
}

std::int32_t
LiteralFindPosition(std::int32_t start, const std::u32string &text, const std::u32string &pattern)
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
    const TextEncoding encoding = document.Encoding();
    const std::size_t searchLength = Characters(search, encoding, false).size();
    const std::size_t replacementLength = Characters(replacement, encoding, false).size();
    std::int32_t lastStart = 0; // where the previous pass's replacement begins; 0 before any
    for (int pass = 0;; ++pass) {
        if (pass > 10000) {
            ADD_FAILURE() << "the literal passes do not end";
            break;
        }
        const std::u32string mappedText = Characters(document.Text(), encoding, !caseSensitive);
        const std::u32string mappedSearch = Characters(search, encoding, !caseSensitive);
        std::int32_t p = LiteralFindPosition(searchStart, mappedText, mappedSearch);
        const auto afterLast = static_cast<std::int32_t>(lastStart + replacementLength);
        if (p != 0 && lastStart != 0 && p + static_cast<std::int32_t>(searchLength) <= afterLast) {
            searchStart = afterLast;
            p = LiteralFindPosition(searchStart, mappedText, mappedSearch);
        }
        if (p == 0)
            break;
        document.SetSelStart(p - 1);
        document.SetSelLength(searchLength);
        document.SetSelText(replacement);
        document.SetFocus();
        searchStart = p + 1;
        lastStart = p;
    }
    searchStart = 1;
    return core::FinishedNotice(count);
}

// Characters of the alphabet, each one string (one byte, or a code point's bytes).
using Alphabet = std::vector<std::string>;

Alphabet Bytes(const std::string &bytes)
{
    Alphabet alphabet;
    for (const char c : bytes)
        alphabet.emplace_back(1, c);
    return alphabet;
}

std::string RandomText(std::mt19937 &random, const Alphabet &alphabet, std::size_t maxLength)
{
    std::uniform_int_distribution<std::size_t> length(0, maxLength);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string text;
    for (std::size_t k = length(random); k > 0; --k)
        text += alphabet[pick(random)];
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
    struct Kind
    {
        TextEncoding encoding;
        Alphabet alphabet;
    };
    const Kind kinds[] = {
        {TextEncoding::Windows1252, Bytes("ab")},
        {TextEncoding::Windows1252, Bytes("aA")},
        {TextEncoding::Windows1252, Bytes("a\r\n")},
        {TextEncoding::Windows1252, Bytes("aAbB")},
        {TextEncoding::Windows1252,
         Bytes("\x9A\x8A\xFF\x9F"
               "a")},
        // Characters whose foldings meet although their bytes differ in number: k and the
        // Kelvin sign, s and the long s, σ ς Σ, ß and ẞ.
        {TextEncoding::Utf8, {"k", "K", "\xE2\x84\xAA", "a", "\xC3\xA9", "\xC3\x89"}},
        {TextEncoding::Utf8, {"s", "\xC5\xBF", "\xCF\x83", "\xCF\x82", "\xCE\xA3"}},
        {TextEncoding::Utf8,
         {"\xC3\x9F", "\xE1\xBA\x9E", "\xE6\x97\xA5", "\xF0\x9F\x98\x80", "\r\n"}},
    };
    std::mt19937 random(20240611);
    for (int round = 0; round < 8000; ++round) {
        const Kind &kind = kinds[round % std::size(kinds)];
        const Alphabet &alphabet = kind.alphabet;
        const std::string text = RandomText(random, alphabet, 24);
        const std::string search = RandomText(random, alphabet, 3);
        const std::string replacement = RandomText(random, alphabet, 4);
        const bool caseSensitive = random() % 2 == 0;
        const std::size_t characters = Characters(text, kind.encoding, false).size();
        const auto start = static_cast<std::int32_t>(random() % (characters + 4)) - 1;
        const auto selStart = random() % (characters + 1);
        const auto selLength = random() % (characters + 1);
        SCOPED_TRACE(Printable(search) + " by " + Printable(replacement) + " in " + Printable(text)
                     + (caseSensitive ? " case-sensitive" : " ignoring case") + " from "
                     + std::to_string(start));

        auto run = [&](bool literal) {
            MemoryEditBuffer document(text, kind.encoding);
            document.SetSelStart(selStart);
            document.SetSelLength(selLength);
            Outcome outcome{};
            document.SetChangeHandler([&outcome] { ++outcome.changes; });
            outcome.searchStart = start;
            outcome.notice
                = literal ? LiteralReplaceAll(
                      document, search, replacement, caseSensitive, outcome.searchStart, 5)
                          : core::ReplaceAll(&document,
                                             &document,
                                             search,
                                             replacement,
                                             caseSensitive,
                                             outcome.searchStart,
                                             5);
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
