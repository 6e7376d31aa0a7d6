// Windows-1252 at the edges: every byte is one character and every character one byte, so texts
// and files round-trip exactly; Unicode exists only where text meets the window system.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// The characters of bytes 0x80 to 0x9F; every other byte is the Latin-1 character of its number.
// The five bytes the code page leaves unassigned (0x81 0x8D 0x8F 0x90 0x9D) stand for the control
// characters of the same number, so the mapping is a bijection over all 256 bytes.
inline constexpr std::array<char16_t, 32> kWindows1252HighRange
    = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
       0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
       0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Those five, and whether a byte is one of them.
inline constexpr std::array<unsigned char, 5> kUnassignedBytes = {0x81, 0x8D, 0x8F, 0x90, 0x9D};
constexpr bool IsUnassignedByte(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 && kWindows1252HighRange[byte - 0x80] == byte;
}
static_assert([] {
    std::size_t found = 0;
    for (int c = 0; c < 256; ++c)
        found += IsUnassignedByte(static_cast<unsigned char>(c)) ? 1 : 0;
    for (const unsigned char byte : kUnassignedBytes) {
        if (!IsUnassignedByte(byte))
            return false;
    }
    return found == kUnassignedBytes.size();
}());

constexpr char32_t CodePointFromByte(char byte)
{
    const auto value = static_cast<unsigned char>(byte);
    return (value >= 0x80 && value < 0xA0) ? kWindows1252HighRange[value - 0x80] : value;
}

// nullopt for a character outside the code page; callers put '?' there.
constexpr std::optional<char> ByteFromCodePoint(char32_t codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint < 0x100))
        return static_cast<char>(codePoint);
    for (std::size_t k = 0; k < kWindows1252HighRange.size(); ++k) {
        if (kWindows1252HighRange[k] == codePoint)
            return static_cast<char>(0x80 + k);
    }
    return std::nullopt;
}

// Characters outside the code page become '?', one per character (a surrogate pair or a UTF-8
// sequence, also a malformed one, counts as one).
std::string FromUtf16(const char16_t *units, std::size_t count);
std::string FromUtf16(std::u16string_view units);
std::string FromUtf8(std::string_view utf8);

// Every character of the code page is one UTF-16 code unit: positions carry over unchanged.
std::u16string ToUtf16(std::string_view text);
std::string ToUtf8(std::string_view text);

} // namespace core
