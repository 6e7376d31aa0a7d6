// UTF-8 as the bytes of a document: strict validation, decoding and encoding one code point, and
// the counting and stepping that map code-point positions to byte offsets. Valid means well
// formed as Unicode defines it: no overlong form, no surrogate, nothing above U+10FFFF, no
// sequence cut short and no continuation byte without its lead.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace core {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;
inline constexpr char32_t kMaxCodePoint = 0x10FFFF;

// The UTF-8 byte order mark, EF BB BF.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// True when text is well-formed UTF-8 (an empty text is). 32 bytes at a time where the processor
// has the instructions for it, so a 50 MB file takes a few milliseconds.
bool IsValidUtf8(std::string_view text);

// True for the bytes 10xxxxxx, which continue a code point and never begin one.
constexpr bool IsContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The number of bytes of the code point whose lead byte this is: 1 for ASCII and for a byte that
// begins no well-formed sequence.
constexpr std::size_t SequenceLength(char lead)
{
    const auto value = static_cast<unsigned char>(lead);
    if (value >= 0xF0 && value <= 0xF4)
        return 4;
    if (value >= 0xE0)
        return value <= 0xEF ? 3 : 1;
    return value >= 0xC2 ? 2 : 1;
}

// One decoded sequence: its code point (U+FFFD for an ill-formed one) and how many bytes it took
// (an ill-formed sequence takes the bytes up to where it goes wrong, at least one).
struct DecodedCodePoint
{
    char32_t codePoint = 0;
    std::size_t length = 0;
    bool valid = false;
};

// Decodes the sequence that begins at text[at] (at < text.size()).
DecodedCodePoint DecodeUtf8(std::string_view text, std::size_t at);

// The code point's bytes (1 to 4); a surrogate or a value above U+10FFFF gives U+FFFD's.
void AppendUtf8(std::string &out, char32_t codePoint);
std::string EncodeUtf8(char32_t codePoint);

// The text with every ill-formed sequence replaced by U+FFFD; a well-formed text comes back as
// it was.
std::string RepairUtf8(std::string_view text);

// The number of code points: every byte that is not a continuation byte counts one (so an
// ill-formed byte counts as a character of its own). Eight bytes at a time.
std::size_t CountCodePoints(std::string_view text);
// The number of UTF-16 units the text takes: one for each code point, two for those above
// U+FFFF (the only ones whose lead byte is F0 or more). With the code points in one pass.
std::size_t CountUtf16Units(std::string_view text);
struct CodePointCounts
{
    std::size_t codePoints = 0;
    std::size_t units = 0;
    friend CodePointCounts operator+(const CodePointCounts &a, const CodePointCounts &b)
    {
        return {a.codePoints + b.codePoints, a.units + b.units};
    }
};
CodePointCounts CountCodePointsAndUnits(std::string_view text);

// The byte offset of the count-th code point after offset from (which must begin one), or
// text.size() when fewer follow.
std::size_t AdvanceCodePoints(std::string_view text, std::size_t from, std::size_t count);
// The same for a text in parts: count comes back less the code points passed, 0 when the offset
// returned begins the code point sought.
std::size_t PassCodePoints(std::string_view text, std::size_t from, std::size_t &count);

// offset, moved on past the continuation bytes there (at most four): where a text may be cut
// into parts that each begin a code point if it is well formed.
std::size_t PartBoundary(std::string_view text, std::size_t offset);

// offset, moved back to the start of the code point it lies in (at most three bytes).
std::size_t CodePointStart(std::string_view text, std::size_t offset);

// UTF-16 of the window system and back; a lone surrogate becomes U+FFFD, as does an ill-formed
// UTF-8 sequence.
std::string Utf8FromUtf16(std::u16string_view units);
std::u16string Utf16FromUtf8(std::string_view text);

namespace detail {
// The byte-at-a-time validation that IsValidUtf8 uses where vector instructions are missing (and
// for the tail of its input); tests compare the two.
bool IsValidUtf8Scalar(std::string_view text);
} // namespace detail

} // namespace core
