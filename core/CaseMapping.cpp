// The fixed case tables of Windows-1252, applied to whole texts with an ASCII fast path.
#include "core/CaseMapping.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace core {

namespace {

struct CasePair
{
    unsigned char lower;
    unsigned char upper;
};

// The pairs outside a-z and the à-þ / À-Þ block.
constexpr std::array<CasePair, 4> kHighPairs
    = {{{0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E}, {0xFF, 0x9F}}};

constexpr bool IsLowerInBlock(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7);
}

constexpr std::array<unsigned char, 256> MakeTable(bool toUpper)
{
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[c] = static_cast<unsigned char>(c);
    for (int c = 0; c < 256; ++c) {
        if (!IsLowerInBlock(c))
            continue;
        if (toUpper)
            table[c] = static_cast<unsigned char>(c - 0x20);
        else
            table[c - 0x20] = static_cast<unsigned char>(c);
    }
    for (const CasePair pair : kHighPairs) {
        if (toUpper)
            table[pair.lower] = pair.upper;
        else
            table[pair.upper] = pair.lower;
    }
    return table;
}

constexpr std::array<unsigned char, 256> kUpper = MakeTable(true);
constexpr std::array<unsigned char, 256> kLower = MakeTable(false);

// ASCII runs are mapped eight bytes at a time: the tables agree with plain ASCII there, and most
// documents are mostly ASCII. For bytes below 0x80 no addition carries into the next byte, so the
// high bit of each sum tells whether that byte lies in first..first+25; flipping bit 0x20 of those
// bytes changes their case.
std::uint64_t MapAsciiBlock(std::uint64_t block, unsigned first)
{
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    const std::uint64_t atOrAboveFirst = block + ones * (0x80 - first);
    const std::uint64_t aboveLast = block + ones * (0x80 - first - 26);
    const std::uint64_t inRange = atOrAboveFirst & ~aboveLast & (ones * 0x80);
    return block ^ (inRange >> 2);
}

std::string
MapText(std::string_view text, const std::array<unsigned char, 256> &table, unsigned first)
{
    std::string out(text.size(), '\0');
    const char *in = text.data();
    char *to = out.data();
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t block;
        std::memcpy(&block, in + i, sizeof block);
        if ((block & 0x8080808080808080ull) == 0) {
            block = MapAsciiBlock(block, first);
            std::memcpy(to + i, &block, sizeof block);
        } else {
            for (std::size_t k = i; k < i + 8; ++k)
                to[k] = static_cast<char>(table[static_cast<unsigned char>(in[k])]);
        }
    }
    for (; i < text.size(); ++i)
        to[i] = static_cast<char>(table[static_cast<unsigned char>(in[i])]);
    return out;
}

} // namespace

char UpperCaseChar(char c)
{
    return static_cast<char>(kUpper[static_cast<unsigned char>(c)]);
}

char LowerCaseChar(char c)
{
    return static_cast<char>(kLower[static_cast<unsigned char>(c)]);
}

std::string ToUpperCase(std::string_view text)
{
    return MapText(text, kUpper, 'a');
}

std::string ToLowerCase(std::string_view text)
{
    return MapText(text, kLower, 'A');
}

} // namespace core
