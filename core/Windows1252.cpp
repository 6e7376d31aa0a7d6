// Windows-1252 <-> UTF-16 and UTF-8, with ASCII fast paths: whole documents pass through here at
// every load, save and clipboard transfer.
#include "core/Windows1252.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace core {

namespace {

// Evaluated at compile time. The cast loses nothing: no code point here exceeds 0xFFFF, the
// largest being U+2122 for byte 0x99.
constexpr std::array<char16_t, 256> MakeUnitTable()
{
    std::array<char16_t, 256> table{};
    for (int byte = 0; byte < 256; ++byte)
        table[byte] = static_cast<char16_t>(CodePointFromByte(static_cast<char>(byte)));
    return table;
}

constexpr std::array<char16_t, 256> kUnitFromByte = MakeUnitTable();

constexpr unsigned char kNoByte = '?';

// Gives '?' for whatever the code page lacks, which includes a lone surrogate and the U+FFFD that
// DecodeUtf8 returns for malformed input.
unsigned char ByteOrQuestionMark(char32_t codePoint)
{
    if (auto byte = ByteFromCodePoint(codePoint))
        return static_cast<unsigned char>(*byte);
    return kNoByte;
}

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// True when the eight bytes at p are all ASCII.
bool AsciiBlock(const char *p)
{
    std::uint64_t block;
    // Copied rather than read through a cast pointer, since p may have any alignment. The caller
    // makes sure that eight bytes are readable.
    std::memcpy(&block, p, sizeof block);
    return (block & kHighBits) == 0;
}

// The same test for eight UTF-16 units: 0xFF80 in each 16-bit lane catches any unit of 0x80 or
// more. Sixteen bytes must be readable at p.
bool AsciiBlock(const char16_t *p)
{
    std::uint64_t blocks[2];
    std::memcpy(blocks, p, sizeof blocks);
    return ((blocks[0] | blocks[1]) & 0xFF80FF80FF80FF80ull) == 0;
}

// Decodes one UTF-8 sequence at text[i] and advances i past it. A malformed sequence (with the
// continuation bytes that follow its lead) yields U+FFFD, which has no byte: one '?' for it.
char32_t DecodeUtf8(std::string_view text, std::size_t &i)
{
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80)
        return lead;
    int extra = 0;
    char32_t value = 0;
    // The smallest value that needs this length. It rejects overlong forms: C0 80 decodes to 0,
    // which is below 0x80.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0)
        extra = 1, value = lead & 0x1F, minimum = 0x80;
    else if ((lead & 0xF0) == 0xE0)
        extra = 2, value = lead & 0x0F, minimum = 0x800;
    else if ((lead & 0xF8) == 0xF0)
        extra = 3, value = lead & 0x07, minimum = 0x10000;
    int taken = 0;
    // A byte that cannot lead (a stray continuation byte, or F8 and above) has extra 0 and takes
    // up to three continuation bytes with it, so five stray ones in a row give two '?'. A byte
    // that is no continuation stays for the next call.
    while (taken < (extra > 0 ? extra : 3) && i < text.size()
           && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) {
        value = (value << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
        ++i, ++taken;
    }
    if (extra == 0 || taken != extra || value < minimum || value > 0x10FFFF
        || (value >= 0xD800 && value < 0xE000))
        return 0xFFFD;
    return value;
}

// Takes a single unit, so at most three bytes come out; the table behind it holds no surrogates.
// 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string &out, char16_t unit)
{
    if (unit < 0x80) {
        out.push_back(static_cast<char>(unit));
    } else if (unit < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (unit >> 6)));
        out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (unit >> 12)));
        out.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    }
}

} // namespace

std::string FromUtf16(const char16_t *units, std::size_t count)
{
    // A unit gives at most one byte, so count is enough room; written never passes i, which keeps
    // the block writes below in bounds.
    std::string out(count, '\0');
    std::size_t written = 0;
    std::size_t i = 0;
    while (i < count) {
        if (i + 8 <= count && AsciiBlock(units + i)) {
            for (std::size_t k = 0; k < 8; ++k)
                out[written + k] = static_cast<char>(units[i + k]);
            i += 8, written += 8;
            continue;
        }
        char16_t unit = units[i++];
        // A surrogate without its partner fails this test and gets its own '?' below, and the unit
        // after it is read on its own.
        if (unit >= 0xD800 && unit < 0xDC00 && i < count && units[i] >= 0xDC00
            && units[i] < 0xE000) {
            ++i; // a pair is one character, and none of them is in the code page
            out[written++] = static_cast<char>(kNoByte);
            continue;
        }
        out[written++] = static_cast<char>(ByteOrQuestionMark(unit));
    }
    out.resize(written);
    return out;
}

std::string FromUtf16(std::u16string_view units)
{
    return FromUtf16(units.data(), units.size());
}

std::string FromUtf8(std::string_view utf8)
{
    // Each sequence takes at least one byte and gives exactly one, so the output never outgrows
    // the input.
    std::string out(utf8.size(), '\0');
    std::size_t written = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        if (i + 8 <= utf8.size() && AsciiBlock(utf8.data() + i)) {
            std::memcpy(out.data() + written, utf8.data() + i, 8);
            i += 8, written += 8;
            continue;
        }
        out[written++] = static_cast<char>(ByteOrQuestionMark(DecodeUtf8(utf8, i)));
    }
    out.resize(written);
    return out;
}

std::u16string ToUtf16(std::string_view text)
{
    std::u16string out(text.size(), u'\0');
    const char *in = text.data();
    char16_t *to = out.data();
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        if (AsciiBlock(in + i)) {
            // These bytes are below 0x80, so widening a signed char cannot extend a sign.
            for (std::size_t k = i; k < i + 8; ++k)
                to[k] = static_cast<char16_t>(in[k]);
        } else {
            for (std::size_t k = i; k < i + 8; ++k)
                to[k] = kUnitFromByte[static_cast<unsigned char>(in[k])];
        }
    }
    for (; i < text.size(); ++i)
        to[i] = kUnitFromByte[static_cast<unsigned char>(in[i])];
    return out;
}

std::string ToUtf8(std::string_view text)
{
    // Sized exactly first: a document of 50 MB must not be copied again while it grows.
    std::size_t size = text.size();
    for (std::size_t i = 0; i < text.size();) {
        if (i + 8 <= text.size() && AsciiBlock(text.data() + i)) {
            i += 8;
            continue;
        }
        const char16_t unit = kUnitFromByte[static_cast<unsigned char>(text[i++])];
        // What a character needs beyond the one byte already counted: 0xE9 adds 1 (C3 A9), 0x80
        // adds 2 (E2 82 AC).
        size += unit < 0x80 ? 0 : unit < 0x800 ? 1 : 2;
    }
    std::string out;
    out.reserve(size);
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t run = i;
        while (run + 8 <= text.size() && AsciiBlock(text.data() + run))
            run += 8;
        // Picks up the ASCII bytes that lie before a non-ASCII one in the block that failed, or in
        // a tail shorter than eight.
        while (run < text.size() && static_cast<unsigned char>(text[run]) < 0x80)
            ++run;
        out.append(text.data() + i, run - i);
        // When the run is empty, text[i] is not ASCII and this loop takes at least that byte, so
        // each round of the outer loop advances.
        for (i = run; i < text.size() && static_cast<unsigned char>(text[i]) >= 0x80; ++i)
            AppendUtf8(out, kUnitFromByte[static_cast<unsigned char>(text[i])]);
    }
    return out;
}

} // namespace core
