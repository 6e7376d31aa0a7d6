// How many bytes of a text fall in the classes that decide how its lines may be laid out: a
// text without any of them has no character drawn as a box (a tab, a control character, a byte
// Windows-1252 leaves unassigned), and one without bytes past ASCII is one character a byte.
// Counted eight bytes at a time, kept up by the document through every edit.
#pragma once

#include "core/Windows1252.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace core {

struct ByteCensus
{
    std::size_t controls = 0;        // below 0x20 but CR and LF, and DEL: tabs among them
    std::size_t pastAscii = 0;       // from 0x80 on
    std::size_t unassigned = 0;      // kUnassignedBytes (in UTF-8 these are continuation bytes)
    std::size_t carriageReturns = 0; // which decide, with the line count, a file's line breaks

    ByteCensus &operator+=(const ByteCensus &other)
    {
        controls += other.controls;
        pastAscii += other.pastAscii;
        unassigned += other.unassigned;
        carriageReturns += other.carriageReturns;
        return *this;
    }
    ByteCensus &operator-=(const ByteCensus &other)
    {
        controls -= other.controls;
        pastAscii -= other.pastAscii;
        unassigned -= other.unassigned;
        carriageReturns -= other.carriageReturns;
        return *this;
    }
    friend bool operator==(const ByteCensus &, const ByteCensus &) = default;
};

namespace bytes8 {

constexpr std::uint64_t kHighs = 0x8080808080808080ull;
constexpr std::uint64_t kLows = 0x7F7F7F7F7F7F7F7Full;
constexpr std::uint64_t kOnes = 0x0101010101010101ull;

// Eight bytes as one word, a mask holding the top bit of each byte that has a property.
inline std::uint64_t Load(const void *bytes)
{
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// The high bit of each byte of word that equals c, exactly.
constexpr std::uint64_t Equal(std::uint64_t word, unsigned char c)
{
    const std::uint64_t differs = word ^ (kOnes * c);
    return ~(((differs & kLows) + kLows) | differs | kLows);
}

// The high bit of each byte of word that is CR or LF, exactly.
constexpr std::uint64_t Breaks(std::uint64_t word)
{
    return Equal(word, '\n') | Equal(word, '\r');
}

// The high bit of each byte of word outside printable ASCII (0x20 to 0x7E), exactly.
constexpr std::uint64_t NotPrintableAscii(std::uint64_t word)
{
    const std::uint64_t low = word & kLows; // no carry leaves a byte when 0x60 or 1 is added
    const std::uint64_t controls = ~(low + kOnes * 0x60) & kHighs;
    const std::uint64_t deletes = (low + kOnes) & kHighs;
    return (word & kHighs) | controls | deletes;
}

constexpr std::uint64_t Unassigned(std::uint64_t word)
{
    std::uint64_t found = 0;
    for (const unsigned char byte : kUnassignedBytes)
        found |= Equal(word, byte);
    return found;
}

constexpr ByteCensus CensusOf(std::uint64_t word)
{
    const auto count
        = [](std::uint64_t bits) { return static_cast<std::size_t>(std::popcount(bits)); };
    const std::uint64_t past = word & kHighs;
    return {count(NotPrintableAscii(word) & ~past & ~Breaks(word)),
            count(past),
            count(Unassigned(word)),
            count(Equal(word, '\r'))};
}

} // namespace bytes8

ByteCensus CensusOf(std::string_view text);

} // namespace core
