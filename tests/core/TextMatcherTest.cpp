// The folded search (candidates found eight bytes at a time) against a plain loop over lower-cased
// copies, at every alignment and near the end of the text.
#include "core/TextMatcher.h"
#include "core/CaseMapping.h"

#include <gtest/gtest.h>

#include <random>

namespace {

std::size_t
PlainFind(const std::string &text, const std::string &pattern, std::size_t from, bool caseSensitive)
{
    const std::string t = caseSensitive ? text : core::ToLowerCase(text);
    const std::string p = caseSensitive ? pattern : core::ToLowerCase(pattern);
    if (p.empty())
        return std::string::npos;
    for (std::size_t i = from; i + p.size() <= t.size(); ++i) {
        if (t.compare(i, p.size(), p) == 0)
            return i;
    }
    return std::string::npos;
}

TEST(TextMatcherTest, AgreesWithAPlainSearchOverFoldedCopies)
{
    // Pairs of every kind (ASCII, à-þ, the four outside that block), ß and ÷ without one.
    const std::string alphabet = "aAzZ\xE0\xC0\xFE\xDE\x9A\x8A\xFF\x9F\xDF\xF7\xD7-";
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    auto randomText = [&](std::size_t length) {
        std::string text(length, '\0');
        for (char &c : text)
            c = alphabet[pick(random)];
        return text;
    };
    for (int round = 0; round < 4000; ++round) {
        const std::string text = randomText(random() % 40);
        const std::string pattern = randomText(random() % 4);
        // The matcher sees only a view: what lies past its end must never match.
        const std::string buffer = text + pattern + pattern;
        const std::string_view view = std::string_view(buffer).substr(0, text.size());
        const bool caseSensitive = round % 3 == 0;
        const core::TextMatcher matcher(pattern, caseSensitive);
        for (std::size_t from = 0; from <= text.size() + 1; ++from) {
            ASSERT_EQ(matcher.Find(view, from), PlainFind(text, pattern, from, caseSensitive))
                << "pattern of " << pattern.size() << " in text of " << text.size() << " from "
                << from << " round " << round;
        }
    }
}

TEST(TextMatcherTest, FindsAHitInEveryPositionOfALongText)
{
    for (std::size_t at = 0; at < 40; ++at) {
        SCOPED_TRACE(at);
        std::string text(40, 'x');
        text[at] = 'S';
        EXPECT_EQ(core::TextMatcher("s", false).Find(text, 0), at);
        EXPECT_EQ(core::TextMatcher("s", true).Find(text, 0), std::string::npos);
    }
}

} // namespace
