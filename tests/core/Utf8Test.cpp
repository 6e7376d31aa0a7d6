// Strict UTF-8: every kind of well-formed text passes and every kind of ill-formed one fails, in
// the vector check and the byte-at-a-time one alike, at every alignment against a 32-byte block.
#include "core/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Sample
{
    const char *what;
    std::string bytes;
};

const std::vector<Sample> &WellFormed()
{
    static const std::vector<Sample> samples = {
        {"empty", ""},
        {"ASCII", "plain text\r\n"},
        {"two bytes", "caf\xC3\xA9 na\xC3\xAFve \xC2\x80 \xDF\xBF"},
        {"three bytes", "\xE0\xA0\x80 \xE2\x82\xAC \xED\x9F\xBF \xEE\x80\x80 \xEF\xBF\xBF"},
        {"four bytes", "\xF0\x90\x80\x80 \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF"},
        {"combining marks", "e\xCC\x81 a\xCC\x8A\xCC\x81"},
        {"emoji sequence",
         "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB \xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"},
        {"CJK", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
        {"right to left", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD8\xB3\xD9\x84\xD8\xA7\xD9\x85"},
        {"byte order mark", "\xEF\xBB\xBFtext"},
    };
    return samples;
}

const std::vector<Sample> &IllFormed()
{
    static const std::vector<Sample> samples = {
        {"overlong two bytes", "\xC0\xAF"},
        {"overlong C1", "\xC1\xBF"},
        {"overlong three bytes", "\xE0\x9F\xBF"},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF"},
        {"surrogate high", "\xED\xA0\x80"},
        {"surrogate low", "\xED\xBF\xBF"},
        {"above U+10FFFF", "\xF4\x90\x80\x80"},
        {"F5 lead", "\xF5\x80\x80\x80"},
        {"FF byte", "\xFF"},
        {"truncated two", "\xC3"},
        {"truncated three", "\xE2\x82"},
        {"truncated four", "\xF0\x9F\x98"},
        {"truncated before ASCII", "\xE2\x82x"},
        {"lone continuation", "\x80"},
        {"continuation after complete", "\xC3\xA9\xA9"},
        {"Windows-1252 text", "caf\xE9"},
    };
    return samples;
}

// The sample at every offset of a 32-byte block, with ASCII or well-formed text around it.
std::vector<std::string> Placements(const std::string &bytes)
{
    std::vector<std::string> texts;
    for (std::size_t shift = 0; shift < 40; ++shift) {
        texts.push_back(std::string(shift, 'x') + bytes);
        texts.push_back(std::string(shift, 'x') + bytes + std::string(40, 'y'));
        texts.push_back(std::string(shift / 2, 'x') + "\xC3\xA9" + bytes + "\xE6\x97\xA5 tail");
    }
    return texts;
}

TEST(Utf8Test, WellFormedTextsPassAndIllFormedOnesFailEverywhere)
{
    for (const bool valid : {true, false}) {
        for (const Sample &sample : valid ? WellFormed() : IllFormed()) {
            SCOPED_TRACE(sample.what);
            for (const std::string &text : Placements(sample.bytes)) {
                EXPECT_EQ(core::IsValidUtf8(text), valid);
                EXPECT_EQ(core::detail::IsValidUtf8Scalar(text), valid);
            }
        }
    }
}

TEST(Utf8Test, EveryTwoAndThreeByteSequenceAgreesWithDecoding)
{
    // Both checks against the decoder over every lead with every second byte (and a third).
    for (int lead = 0x80; lead < 0x100; ++lead) {
        for (int second = 0; second < 0x100; ++second) {
            for (const int third : {0x41, 0x80, 0xBF, 0xC0}) {
                std::string text = "ab";
                text += static_cast<char>(lead);
                text += static_cast<char>(second);
                text += static_cast<char>(third);
                text += static_cast<char>(0x80);
                bool valid = true;
                for (std::size_t i = 0; i < text.size();) {
                    const core::DecodedCodePoint decoded = core::DecodeUtf8(text, i);
                    valid = valid && decoded.valid;
                    i += decoded.length;
                }
                SCOPED_TRACE(testing::Message()
                             << std::hex << lead << ' ' << second << ' ' << third);
                EXPECT_EQ(core::IsValidUtf8(text), valid);
                EXPECT_EQ(core::detail::IsValidUtf8Scalar(text), valid);
            }
        }
    }
}

TEST(Utf8Test, CodePointsDecodeEncodeAndCount)
{
    const struct
    {
        char32_t codePoint;
        const char *bytes;
    } cases[] = {{U'A', "A"},
                 {U'\u00E9', "\xC3\xA9"},
                 {U'\u07FF', "\xDF\xBF"},
                 {U'\u20AC', "\xE2\x82\xAC"},
                 {U'\uFFFF', "\xEF\xBF\xBF"},
                 {U'\U0001F600', "\xF0\x9F\x98\x80"},
                 {U'\U0010FFFF', "\xF4\x8F\xBF\xBF"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(core::EncodeUtf8(c.codePoint), c.bytes);
        const core::DecodedCodePoint decoded = core::DecodeUtf8(c.bytes, 0);
        EXPECT_TRUE(decoded.valid);
        EXPECT_EQ(decoded.codePoint, c.codePoint);
        EXPECT_EQ(decoded.length, std::string_view(c.bytes).size());
    }
    EXPECT_EQ(core::EncodeUtf8(0xD800), "\xEF\xBF\xBD");
    EXPECT_EQ(core::EncodeUtf8(0x110000), "\xEF\xBF\xBD");
    // An ill-formed sequence takes the bytes up to where it goes wrong.
    EXPECT_EQ(core::DecodeUtf8("\xE2\x82x", 0).length, 2u);
    EXPECT_EQ(core::DecodeUtf8("\xED\xA0\x80", 0).length, 1u);

    const std::string mixed = "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80" + std::string(300, 'z');
    EXPECT_EQ(core::CountCodePoints(mixed), 304u);
    // Long enough that every byte of the eight-byte sums fills up.
    std::string many;
    for (int k = 0; k < 5000; ++k)
        many += "\xF0\x9F\x98\x80\xE6\x97\xA5\xC3\xA9";
    EXPECT_EQ(core::CountCodePoints(many), 15000u);
    EXPECT_EQ(core::AdvanceCodePoints(mixed, 0, 3), 6u);
    EXPECT_EQ(core::AdvanceCodePoints(mixed, 1, 3), 10u);
    EXPECT_EQ(core::AdvanceCodePoints(mixed, 0, 1000), mixed.size());
    EXPECT_EQ(core::CodePointStart(mixed, 8), 6u);
    EXPECT_EQ(core::CodePointStart(mixed, 6), 6u);
}

TEST(Utf8Test, RepairKeepsWellFormedTextAndReplacesTheRest)
{
    EXPECT_EQ(core::RepairUtf8("caf\xC3\xA9"), "caf\xC3\xA9");
    EXPECT_EQ(core::RepairUtf8("caf\xE9!"), "caf\xEF\xBF\xBD!");
    EXPECT_EQ(core::RepairUtf8("\xE2\x82x\xED\xA0\x80"),
              "\xEF\xBF\xBDx\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_TRUE(core::IsValidUtf8(core::RepairUtf8("\xF0\x9F\x98")));
}

TEST(Utf8Test, LargeTextsAreCheckedInPartsWithoutMissingACut)
{
    // Large enough for several parts; a fault at or beside any cut a part count could make.
    std::string text;
    while (text.size() < (33u << 20))
        text += "ab \xCE\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80 ";
    ASSERT_TRUE(core::IsValidUtf8(text));
    for (std::size_t parts = 2; parts <= 4; ++parts) {
        for (std::size_t k = 1; k < parts; ++k) {
            for (int shift = -3; shift <= 3; ++shift) {
                const std::size_t at = text.size() * k / parts + shift;
                SCOPED_TRACE(testing::Message() << parts << " parts, cut " << k << ", " << shift);
                // The rest is well formed: the code points around the fault decide.
                const std::size_t from = core::CodePointStart(text, at - 8);
                const std::size_t to = core::PartBoundary(text, at + 8);
                for (const char fault : {'\x80', '\xC3'}) {
                    // A continuation byte where none may stand, or a lead cut short; or, where
                    // the byte it replaces allows, still well formed: the byte-at-a-time check
                    // of the code points around it says which.
                    const char kept = text[at];
                    text[at] = fault;
                    EXPECT_EQ(core::IsValidUtf8(text),
                              core::detail::IsValidUtf8Scalar(text.substr(from, to - from)));
                    text[at] = kept;
                }
            }
        }
    }
    EXPECT_FALSE(core::IsValidUtf8("\x80" + text));
    EXPECT_FALSE(core::IsValidUtf8(text + "\xE6\x97"));
}

} // namespace
