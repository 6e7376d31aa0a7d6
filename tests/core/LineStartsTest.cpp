// The one pass of a load over its text: the line starts and the census of its bytes, against a
// byte-by-byte model, in one part and in the parts of a large text, with the vector pass and the
// one without.
#include "core/LineStarts.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using core::PackedPositions;

struct Model
{
    std::vector<std::uint32_t> starts;
    core::ByteCensus census;
};

Model ModelOf(const std::string &text, std::size_t from, std::size_t to)
{
    Model model;
    for (std::size_t i = from; i < to; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n' || (byte == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            model.starts.push_back(static_cast<std::uint32_t>(i + 1));
        if ((byte < 0x20 && byte != '\r' && byte != '\n') || byte == 0x7F)
            ++model.census.controls;
        if (byte >= 0x80)
            ++model.census.pastAscii;
        if (byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D)
            ++model.census.unassigned;
        if (byte == '\r')
            ++model.census.carriageReturns;
    }
    return model;
}

std::vector<std::uint32_t> Entries(const PackedPositions &positions)
{
    std::vector<std::uint32_t> entries;
    positions.ForEach(0, positions.Size(), [&](std::uint32_t entry) { entries.push_back(entry); });
    return entries;
}

// Every byte that is or borders a class: breaks in all their forms, the ends of the printable
// range, controls, a tab, bytes past ASCII, unassigned ones among them.
std::string RandomText(std::mt19937 &random, std::size_t size)
{
    static const std::string alphabet = std::string("ab ~\x7F\x1F\t\r\n\r\n\x80\xFF\xE9", 13)
                                        + std::string(1, '\0') + std::string(12, 'w');
    std::string text(size, ' ');
    for (char &c : text)
        c = alphabet[random() % alphabet.size()];
    return text;
}

// Parts of every length around the 32 and 8 bytes a step takes, starting anywhere.
TEST(LineStarts, BothPassesFindWhatTheModelFinds)
{
    std::mt19937 random(5);
    for (int round = 0; round < 400; ++round) {
        const std::string text = RandomText(random, random() % 200);
        const std::size_t from = random() % (text.size() + 1);
        const std::size_t to = from + random() % (text.size() - from + 1);
        SCOPED_TRACE("round " + std::to_string(round));
        const Model model = ModelOf(text, from, to);
        for (const bool vector : {false, true}) {
            PackedPositions::Builder builder;
            const core::ByteCensus census
                = vector ? core::detail::ScanLines(text, from, to, builder)
                         : core::detail::ScanLinesScalar(text, from, to, builder);
            EXPECT_EQ(census, model.census) << vector;
            EXPECT_EQ(Entries(PackedPositions(builder.Finish())), model.starts) << vector;
        }
        EXPECT_EQ(core::CensusOf(std::string_view(text).substr(from, to - from)), model.census);
    }
}

// Large enough for several parts: a CR LF or a lone CR at or beside any cut stays one break.
TEST(LineStarts, ALargeTextInPartsIsOneText)
{
    std::mt19937 random(9);
    std::string text = RandomText(random, (std::size_t{33} << 20) + 7);
    // At every cut a part count could make, a CR LF across it or a lone CR before it.
    for (std::size_t parts = 2; parts <= 16; ++parts) {
        for (std::size_t k = 1; k < parts; ++k) {
            const std::size_t cut = text.size() * k / parts;
            text[cut - 1] = '\r';
            text[cut] = parts % 2 == 0 ? '\n' : 'w';
        }
    }
    const core::TextLines lines = core::LinesOf(text);
    Model model = ModelOf(text, 0, text.size());
    model.starts.insert(model.starts.begin(), 0);
    EXPECT_EQ(lines.census, model.census);
    EXPECT_EQ(Entries(lines.starts), model.starts);
}

// As a read feeds it: each part in stretches of any length, the bytes after a stretch still
// unread (LF bytes here, which would join a CR before them), a CR at many a stretch's end.
TEST(LineStarts, ATextFedInStretchesIsScannedAsOneText)
{
    std::mt19937 random(13);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string text = RandomText(random, random() % 5000);
        const std::size_t parts = 1 + random() % 5;
        std::string arriving(text.size(), '\n');
        core::LineScan scan(text.size(), parts);
        for (std::size_t k = 0; k < parts; ++k) {
            for (std::size_t at = scan.PartStart(k); at < scan.PartStart(k + 1);) {
                std::size_t to = std::min(scan.PartStart(k + 1), at + random() % 300);
                if (const std::size_t cr = text.find('\r', at);
                    cr != std::string::npos && random() % 3 == 0)
                    to = std::min(scan.PartStart(k + 1), cr + 1);
                std::copy(text.begin() + at, text.begin() + to, arriving.begin() + at);
                scan.ScanTo(k, arriving, to);
                at = to;
            }
        }
        const core::TextLines lines = std::move(scan).Finish(text);
        Model model = ModelOf(text, 0, text.size());
        model.starts.insert(model.starts.begin(), 0);
        EXPECT_EQ(lines.census, model.census);
        EXPECT_EQ(Entries(lines.starts), model.starts);
    }
}

} // namespace
