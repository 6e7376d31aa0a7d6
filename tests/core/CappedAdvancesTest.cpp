// The advances wrapping adds up: by code point they are the font's, capped at the character's
// bytes; by two bytes they are the same wherever two bytes decide, and undecided elsewhere;
// threads that fill the pages at once all see the same advances.
#include "core/CappedAdvances.h"

#include "core/Utf8.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using core::CappedAdvances;

constexpr std::int32_t kColumn = 448;
constexpr std::int64_t kWidest = 2 * kColumn;

// A column for most characters, wider ones past the cap of two bytes, ideographs two columns,
// a block of three-byte characters alike but for one, a negative advance, and one too large
// for the table by two bytes.
std::int32_t Advance(char32_t c)
{
    if (c == 0x3B1)
        return -kColumn;
    if (c == 0x3040)
        return kColumn; // the rest of its block is two columns
    if (c >= 0x3000 && c < 0xA000)
        return 2 * kColumn;
    if (c >= 0x400 && c < 0x500)
        return 9 * kColumn; // capped at two bytes
    return kColumn + static_cast<std::int32_t>(c % 3);
}

class TestFont final : public core::CodePointAdvances
{
    void Measure(char32_t first, Page &page) const override
    {
        for (std::size_t i = 0; i < kPageSize; ++i)
            page[i].advance = Advance(first + static_cast<char32_t>(i));
    }
};

std::array<std::int32_t, 256> AsciiAdvances()
{
    std::array<std::int32_t, 256> ascii{};
    for (std::size_t c = 0; c < ascii.size(); ++c)
        ascii[c] = kColumn + static_cast<std::int32_t>(c % 5);
    ascii['W'] = 0x8000; // does not fit two bytes
    return ascii;
}

std::int64_t Capped(char32_t c)
{
    return std::min<std::int64_t>(Advance(c),
                                  static_cast<std::int64_t>(core::EncodeUtf8(c).size()) * kWidest);
}

// The two bytes that begin c's UTF-8, and a byte after them.
std::string Bytes(char32_t c)
{
    return core::EncodeUtf8(c) + "x";
}

TEST(CappedAdvances, EveryCodePointHasTheFontsAdvanceCappedAtItsBytes)
{
    const CappedAdvances capped(std::make_shared<const TestFont>(), AsciiAdvances(), kWidest);
    // One of each page, so that none is copied before it is asked for.
    for (const char32_t c : {0x80u,
                             0x3B1u,
                             0x416u,
                             0x800u,
                             0x3042u,
                             0x65E5u,
                             0xFFFDu,
                             0x10000u,
                             0x1F600u,
                             0x10FFFFu}) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        EXPECT_EQ(capped.Known(c), CappedAdvances::kUnknown);
        const std::string bytes = Bytes(c);
        EXPECT_LT(capped.ByTwoBytes(reinterpret_cast<const unsigned char *>(bytes.data())), 0);
        EXPECT_EQ(capped.At(c), Capped(c));
        EXPECT_EQ(capped.Known(c), Capped(c));
    }
}

TEST(CappedAdvances, TwoBytesDecideWhereTheyTellTheAdvance)
{
    const CappedAdvances capped(std::make_shared<const TestFont>(), AsciiAdvances(), kWidest);
    struct Case
    {
        std::string bytes;
        std::int32_t advance; // -1: undecided
    };
    const auto ascii = AsciiAdvances();
    std::vector<Case> cases = {
        {"ab", ascii['a']},
        {"a\xC3", ascii['a']},
        {" x", ascii[' ']},
        {"~x", ascii['~']},
        {"\tx", -1},   // a tab depends on x
        {"\x01x", -1}, // a control character
        {"\x7Fx", -1},
        {"Wx", -1}, // too wide for two bytes
        {"\xA9x", 0},
        {"\x80\x80", 0},
    };
    for (const char32_t c : {0xE9u, 0x416u, 0x65E5u, 0x3042u, 0x3040u, 0x3B1u, 0x1F600u}) {
        (void)capped.At(c);
        // Two bytes decide a character of two (but a negative advance), and one of three whose
        // block of 64 is alike.
        const bool decided = c < 0x800 ? c != 0x3B1 : c < 0x10000 && (c < 0x3040 || c >= 0x3080);
        cases.push_back({Bytes(c), decided ? static_cast<std::int32_t>(Capped(c)) : -1});
    }
    for (const Case &test : cases) {
        SCOPED_TRACE(test.bytes);
        const std::int32_t found
            = capped.ByTwoBytes(reinterpret_cast<const unsigned char *>(test.bytes.data()));
        if (test.advance < 0)
            EXPECT_LT(found, 0);
        else
            EXPECT_EQ(found, test.advance);
    }
}

// Four threads ask for every code point of the first planes in different orders, as the threads
// that re-wrap a document do.
TEST(CappedAdvances, ThreadsThatFillPagesAtOnceSeeTheSameAdvances)
{
    const CappedAdvances capped(std::make_shared<const TestFont>(), AsciiAdvances(), kWidest);
    constexpr char32_t kEnd = 0x20000;
    std::vector<std::vector<std::int32_t>> seen(4, std::vector<std::int32_t>(kEnd));
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < seen.size(); ++t) {
        threads.emplace_back([&capped, &seen, t] {
            for (char32_t k = 0; k < kEnd; ++k) {
                const char32_t c = t % 2 == 0 ? k : kEnd - 1 - k;
                seen[t][c] = capped.At(c);
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    for (char32_t c = 0; c < kEnd; c += 97) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        const std::int64_t expected
            = c < 0x80 ? std::min<std::int64_t>(Advance(c), kWidest) : Capped(c);
        for (const auto &thread : seen)
            ASSERT_EQ(thread[c], expected);
    }
}

} // namespace

namespace {

// Every window of a font shares one table (each is a few hundred KB); other ASCII advances get
// their own, and one nobody holds any more is made anew.
TEST(CappedAdvances, LayoutsOfOneFontShareOneTable)
{
    const auto font = std::make_shared<const TestFont>();
    const auto first = CappedAdvances::Of(font, AsciiAdvances(), kWidest);
    EXPECT_EQ(CappedAdvances::Of(font, AsciiAdvances(), kWidest), first);
    std::array<std::int32_t, 256> wider = AsciiAdvances();
    wider['a'] += kColumn;
    const auto other = CappedAdvances::Of(font, wider, kWidest);
    EXPECT_NE(other, first);
    const auto *ab = reinterpret_cast<const unsigned char *>("ab");
    EXPECT_EQ(other->ByTwoBytes(ab), wider['a']);
    EXPECT_EQ(first->ByTwoBytes(ab), AsciiAdvances()['a']);
    EXPECT_NE(CappedAdvances::Of(std::make_shared<const TestFont>(), AsciiAdvances(), kWidest),
              first);
}

} // namespace
