// The character lists, written as Unicode code points and turned into code-page bytes at compile
// time, so a character outside the code page fails the build.
#include "core/CharacterSets.h"

#include "core/Windows1252.h"

#include <array>

namespace core {

namespace {

// The order here is the order of the items, so adding, moving or removing a code point changes the
// index of the items after it. Repeats are kept and nothing downstream merges them: 0xE7 stands
// twice in the C group, and 0x30 stands both beside the letter O and last among the digits. A
// changed length must also be changed in kLetterBytes and kLetters. A size larger than the list
// still compiles at this line, because the remaining elements become code point 0.
constexpr std::array<char32_t, 134> kLetterPoints = {
    0x41, 0x40, 0xC0,   0xC1, 0xC2,  0xC3, 0xC4,  0xC5, 0x61, 0xE0, 0xE1,
    0xE2, 0xE3, 0xE4,   0xE5,                                             // A
    0x42, 0x62, 0xDF,                                                     // B
    0x43, 0x63, 0xE7,   0xA9, 0xE7,                                       // C
    0x44, 0x64, 0xD0,                                                     // D
    0x45, 0x65, 0xE8,   0xE9, 0xEA,  0xEB, 0xC8,  0xC9, 0xCA, 0xCB,       // E
    0x46, 0x66, 0x192,                                                    // F
    0x47, 0x67,                                                           // G
    0x48, 0x68,                                                           // H
    0x49, 0x69, 0xA1,   0xCC, 0xCD,  0xCE, 0xCF,  0xEC, 0xED, 0xEE, 0xEF, // I
    0x4A, 0x6A,                                                           // J
    0x4B, 0x6B,                                                           // K
    0x4C, 0x6C, 0xA3,                                                     // L
    0x4D, 0x6D,                                                           // M
    0x4E, 0x6E, 0xD1,   0xF1,                                             // N
    0x4F, 0x6F, 0x30,   0xD2, 0xD3,  0xD4, 0xD5,  0xD6, 0xD8, 0xF0, 0xF2,
    0xF3, 0xF4, 0xF5,   0xF6,
    0xBA,                                                           // O
    0x50, 0x70, 0xDE,   0xFE,                                       // P
    0x51, 0x71,                                                     // Q
    0x52, 0x72, 0xAE,                                               // R
    0x53, 0x73, 0x160,  0xA7, 0x161,                                // S
    0x54, 0x74, 0x2020,                                             // T
    0x55, 0x75, 0xD9,   0xDA, 0xDB,  0xDC, 0xF9,  0xFA, 0xFB, 0xFC, // U
    0x56, 0x76,                                                     // V
    0x57,                                                           // W
    0x58, 0x78,                                                     // X
    0x59, 0x79, 0xA5,   0xFF, 0xDD,  0xFD, 0x178,                   // Y
    0x5A, 0x7A,                                                     // Z
    0x31, 0x32, 0x33,   0x34, 0x35,  0x36, 0x37,  0x38, 0x39, 0x30, // 1-0
};

// No code point repeats within this list, but 0x40, 0xA1 and 0xBA are in kLetterPoints as well, so
// a character alone does not tell which list it came from. The order is kept as written and is not
// numeric even in the Latin-1 run, where 0xBD comes before 0xBC. The size 79 is repeated in
// kSymbolBytes and kSymbols and has to change with it.
constexpr std::array<char32_t, 79> kSymbolPoints = {0xA0, // no-break space
                                                    // ASCII punctuation, all but the apostrophe
                                                    0x21,
                                                    0x40,
                                                    0x23,
                                                    0x24,
                                                    0x25,
                                                    0x5E,
                                                    0x26,
                                                    0x2A,
                                                    0x28,
                                                    0x29,
                                                    0x60,
                                                    0x7E,
                                                    0x2D,
                                                    0x5F,
                                                    0x3D,
                                                    0x2B,
                                                    0x7C,
                                                    0x5C,
                                                    0x5B,
                                                    0x5D,
                                                    0x7B,
                                                    0x7D,
                                                    0x3B,
                                                    0x3A,
                                                    0x22,
                                                    0x2C,
                                                    0x2E,
                                                    0x3C,
                                                    0x3E,
                                                    0x3F,
                                                    0x2F,
                                                    // typographic characters outside Latin-1
                                                    0x201E,
                                                    0x2026,
                                                    0x2021,
                                                    0x2C6,
                                                    0x2030,
                                                    0x2039,
                                                    0x152,
                                                    0x2018,
                                                    0x2019,
                                                    0x201C,
                                                    0x201D,
                                                    0x2022,
                                                    0x2013,
                                                    0x2014,
                                                    0x2DC,
                                                    0x2122,
                                                    0x203A,
                                                    0x153,
                                                    // Latin-1 from ¡ to ÷ (0xAD is the soft hyphen)
                                                    0xA1,
                                                    0xA2,
                                                    0xA4,
                                                    0xA6,
                                                    0xA8,
                                                    0xAA,
                                                    0xAB,
                                                    0xAC,
                                                    0xAD,
                                                    0xAF,
                                                    0xB0,
                                                    0xB1,
                                                    0xB2,
                                                    0xB3,
                                                    0xB4,
                                                    0xB5,
                                                    0xB6,
                                                    0xB7,
                                                    0xB8,
                                                    0xB9,
                                                    0xBA,
                                                    0xBB,
                                                    0xBD,
                                                    0xBC,
                                                    0xBE,
                                                    0xBF,
                                                    0xC6,
                                                    0xD7,
                                                    0xF7};

// N is deduced from the argument, so the result has exactly one byte for each code point, at the
// same index. A destination declared with another size does not compile.
template<std::size_t N>
constexpr std::array<char, N> ToBytes(const std::array<char32_t, N> &points)
{
    std::array<char, N> bytes{};
    // Each code point is looked up separately: 0x41 stays byte 0x41, while 0x160 becomes byte
    // 0x8A. For a character without a byte, value() has nothing to return and throws, which a
    // constant expression may not do, and that is what stops the build. The same call at run time
    // would throw instead.
    for (std::size_t i = 0; i < N; ++i)
        bytes[i] = ByteFromCodePoint(points[i]).value();
    return bytes;
}

// The views point into the caller's array and copy nothing, so that array has to outlive them. The
// parameter would also bind to a temporary, whose views would dangle once the full expression
// ends.
template<std::size_t N>
constexpr std::array<std::string_view, N> Entries(const std::array<char, N> &bytes)
{
    std::array<std::string_view, N> entries{};
    // Each view is exactly one byte long and has no terminator: the byte after it is the next
    // character of the list, and after the last one there is none. Readers have to go by size()
    // and not treat data() as a C string.
    for (std::size_t i = 0; i < N; ++i)
        entries[i] = std::string_view(&bytes[i], 1);
    return entries;
}

// The bytes need a named array of their own because kLetters points into it. A constexpr view may
// only refer to storage that lasts for the whole program, so nesting the two calls in one
// expression would not compile. Bytes from 0x80 up are negative where char is signed and need a
// cast to unsigned char before they index a table.
constexpr std::array<char, 134> kLetterBytes = ToBytes(kLetterPoints);
constexpr std::array<char, 79> kSymbolBytes = ToBytes(kSymbolPoints);
// Entry i views kLetterBytes[i], which came from kLetterPoints[i], so one index holds through all
// three arrays.
constexpr std::array<std::string_view, 134> kLetters = Entries(kLetterBytes);
constexpr std::array<std::string_view, 79> kSymbols = Entries(kSymbolBytes);

} // namespace

// The span refers to the constant array itself, so a call allocates nothing and the result, like
// the views in it, stays valid until the program ends. The array is initialized at compile time,
// so static initializers in other files can already use it.
std::span<const std::string_view> LetterCharacters()
{
    return kLetters;
}

// Its lifetime is that of the letter list. The first item is the no-break space, byte 0xA0, and
// the soft hyphen 0xAD is among the later ones, so an item may show no visible mark.
std::span<const std::string_view> SymbolCharacters()
{
    return kSymbols;
}

} // namespace core
