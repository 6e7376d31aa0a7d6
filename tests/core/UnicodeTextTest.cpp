// Grapheme clusters forwards and backwards over every kind of cluster, in a string and in a
// document (whose windows cut the text anywhere); word characters and East Asian widths.
#include "core/UnicodeText.h"
#include "core/TextDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Clusters, each one as the caret keys step over it.
const std::vector<std::string> kClusters = {
    "a",
    "e\xCC\x81",                                    // e with a combining acute
    "a\xCC\x8A\xCC\x81",                            // two marks
    "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB", // woman technologist: a ZWJ sequence
    "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7",             // flag: two regional indicators
    "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA",             // and the next flag
    "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD",             // thumbs up with a skin tone
    "\xE6\x97\xA5",                                 // CJK
    "\xD7\xA9",                                     // Hebrew
    "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8",         // Hangul jamo making one syllable
    "\r\n",
    "x",
};

TEST(UnicodeTextTest, ClustersStepForwardsAndBackwards)
{
    std::string text;
    std::vector<std::size_t> boundaries{0};
    for (int repeat = 0; repeat < 20; ++repeat) {
        for (const std::string &cluster : kClusters) {
            text += cluster;
            boundaries.push_back(text.size());
        }
    }
    core::TextDocument document{core::TextFormat{}};
    document.Load(std::string(text), core::TextFormat{});
    document.Replace(text.size() / 2 + 1, 0, "", core::EditKind::Other); // a gap somewhere
    for (std::size_t k = 0; k + 1 < boundaries.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(core::NextGraphemeBoundary(text, boundaries[k]), boundaries[k + 1]);
        EXPECT_EQ(core::PreviousGraphemeBoundary(text, boundaries[k + 1]), boundaries[k]);
        EXPECT_EQ(core::NextCluster(document, boundaries[k]), boundaries[k + 1]);
        EXPECT_EQ(core::PreviousCluster(document, boundaries[k + 1]), boundaries[k]);
    }
    EXPECT_EQ(core::NextCluster(document, text.size()), text.size());
    EXPECT_EQ(core::PreviousCluster(document, 0), 0u);
}

TEST(UnicodeTextTest, Windows1252CharactersAreClustersOfTheirOwn)
{
    core::TextDocument document;
    document.SetText("e\xCC\r\nx");
    EXPECT_EQ(core::NextCluster(document, 0), 1u);
    EXPECT_EQ(core::NextCluster(document, 2), 4u);
    EXPECT_EQ(core::PreviousCluster(document, 4), 2u);
}

TEST(UnicodeTextTest, WordCharactersAndWidths)
{
    for (const char32_t c :
         {U'a', U'\u00E9', U'\u03A9', U'\u0416', U'\u65E5', U'\u0301', U'7', U'_', U'\u05E9'})
        EXPECT_TRUE(core::IsWordCharacter(c)) << static_cast<unsigned>(c);
    for (const char32_t c : {U' ', U'.', U'-', U'\u2014', U'\u3002', U'\U0001F600', U'\t'})
        EXPECT_FALSE(core::IsWordCharacter(c)) << static_cast<unsigned>(c);
    EXPECT_EQ(core::CharacterColumns(U'a'), 1);
    EXPECT_EQ(core::CharacterColumns(U'\u65E5'), 2);
    EXPECT_EQ(core::CharacterColumns(U'\uFF21'), 2); // full-width A
    EXPECT_EQ(core::CharacterColumns(U'\U0001F600'), 2);
    EXPECT_EQ(core::CharacterColumns(U'\u0301'), 0);
    EXPECT_EQ(core::CharacterColumns(U'\x01'), 1);
}

} // namespace
