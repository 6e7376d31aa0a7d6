// UTF-8 validation in two forms: a byte-at-a-time check after the table of well-formed sequences,
// and on x86-64 with AVX2 a check of 32 bytes at a time that classifies every pair of adjacent
// bytes by three table lookups on their nibbles (the method of Keiser and Lemire, "Validating
// UTF-8 in less than one instruction per byte"), so validating a whole file on open costs a few
// milliseconds even when most of it is not ASCII.
#include "core/Utf8.h"

#include "core/Parallel.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define TAVELIN_UTF8_AVX2 1
#endif

namespace core {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

std::uint64_t Load8(const char *p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// The range of the second byte that a lead allows (Unicode's table of well-formed sequences);
// the later bytes are always 80..BF.
struct SecondByteRange
{
    unsigned char low;
    unsigned char high;
};

constexpr SecondByteRange SecondByteOf(unsigned char lead)
{
    switch (lead) {
    case 0xE0:
        return {0xA0, 0xBF}; // below: overlong
    case 0xED:
        return {0x80, 0x9F}; // above: surrogates
    case 0xF0:
        return {0x90, 0xBF}; // below: overlong
    case 0xF4:
        return {0x80, 0x8F}; // above: beyond U+10FFFF
    default:
        return {0x80, 0xBF};
    }
}

// The number of bytes of the well-formed sequence at text[at], or 0 when it is ill-formed; with
// the position of the first byte that does not fit in bad.
std::size_t WellFormedLength(std::string_view text, std::size_t at, std::size_t &bad)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = SequenceLength(static_cast<char>(lead));
    bad = at;
    if (lead < 0x80)
        return 1;
    if (length == 1)
        return 0;
    const SecondByteRange second = SecondByteOf(lead);
    for (std::size_t k = 1; k < length; ++k) {
        bad = at + k;
        if (at + k >= text.size())
            return 0;
        const auto byte = static_cast<unsigned char>(text[at + k]);
        const unsigned char low = k == 1 ? second.low : 0x80;
        const unsigned char high = k == 1 ? second.high : 0xBF;
        if (byte < low || byte > high)
            return 0;
    }
    return length;
}

#ifdef TAVELIN_UTF8_AVX2

// The error classes of a pair of bytes (the one before, the one at hand), one bit each; a pair
// is wrong when the classes of its three nibble lookups share a bit.
constexpr std::uint8_t kTooShort = 1 << 0;     // a lead, then no continuation
constexpr std::uint8_t kTooLong = 1 << 1;      // ASCII, then a continuation
constexpr std::uint8_t kOverlong3 = 1 << 2;    // E0 80..9F
constexpr std::uint8_t kTooLarge = 1 << 3;     // F4 90..BF, F5..FF 90..BF
constexpr std::uint8_t kSurrogate = 1 << 4;    // ED A0..BF
constexpr std::uint8_t kOverlong2 = 1 << 5;    // C0, C1, then a continuation
constexpr std::uint8_t kTooLarge1000 = 1 << 6; // F5..FF 80..8F
constexpr std::uint8_t kOverlong4 = 1 << 6;    // F0 80..8F
constexpr std::uint8_t kTwoContinuations = 1 << 7;
constexpr std::uint8_t kCarry = kTooShort | kTooLong | kTwoContinuations;

using NibbleTable = std::array<std::uint8_t, 16>;

// Per byte of a block, the largest value that needs no byte of the next block: a lead of four
// bytes may stand no later than three from the end, of three no later than two, of two no later
// than one.
constexpr std::array<std::uint8_t, 32> MakeIncompleteLimits()
{
    std::array<std::uint8_t, 32> limits{};
    limits.fill(0xFF);
    limits[29] = 0xF0 - 1;
    limits[30] = 0xE0 - 1;
    limits[31] = 0xC0 - 1;
    return limits;
}
constexpr std::array<std::uint8_t, 32> kIncompleteLimits = MakeIncompleteLimits();

// A table of 16 bytes in both halves of a vector, for a lookup by nibble in each.
__attribute__((target("avx2"))) __m256i Table(const NibbleTable &table)
{
    return _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i *>(table.data())));
}

class Avx2Validator
{
public:
    __attribute__((target("avx2"))) Avx2Validator()
        : m_byte1High(Table(NibbleTable{kTooLong,
                                        kTooLong,
                                        kTooLong,
                                        kTooLong,
                                        kTooLong,
                                        kTooLong,
                                        kTooLong,
                                        kTooLong,
                                        kTwoContinuations,
                                        kTwoContinuations,
                                        kTwoContinuations,
                                        kTwoContinuations,
                                        kTooShort | kOverlong2,
                                        kTooShort,
                                        kTooShort | kOverlong3 | kSurrogate,
                                        kTooShort | kTooLarge | kTooLarge1000 | kOverlong4}))
        , m_byte1Low(Table(NibbleTable{kCarry | kOverlong3 | kOverlong2 | kOverlong4,
                                       kCarry | kOverlong2,
                                       kCarry,
                                       kCarry,
                                       kCarry | kTooLarge,
                                       kCarry | kTooLarge | kTooLarge1000,
                                       kCarry | kTooLarge | kTooLarge1000,
                                       kCarry | kTooLarge | kTooLarge1000,
                                       kCarry | kTooLarge | kTooLarge1000,
                                       kCarry | kTooLarge | kTooLarge1000,
                                       kCarry | kTooLarge | kTooLarge1000,
                                       kCarry | kTooLarge | kTooLarge1000,
                                       kCarry | kTooLarge | kTooLarge1000,
                                       kCarry | kTooLarge | kTooLarge1000 | kSurrogate,
                                       kCarry | kTooLarge | kTooLarge1000,
                                       kCarry | kTooLarge | kTooLarge1000}))
        , m_byte2High(Table(NibbleTable{
              kTooShort,
              kTooShort,
              kTooShort,
              kTooShort,
              kTooShort,
              kTooShort,
              kTooShort,
              kTooShort,
              kTooLong | kOverlong2 | kTwoContinuations | kOverlong3 | kTooLarge1000 | kOverlong4,
              kTooLong | kOverlong2 | kTwoContinuations | kOverlong3 | kTooLarge,
              kTooLong | kOverlong2 | kTwoContinuations | kSurrogate | kTooLarge,
              kTooLong | kOverlong2 | kTwoContinuations | kSurrogate | kTooLarge,
              kTooShort,
              kTooShort,
              kTooShort,
              kTooShort}))
        , m_error(_mm256_setzero_si256())
        , m_previous(_mm256_setzero_si256())
        , m_previousIncomplete(_mm256_setzero_si256())
    {}

    __attribute__((target("avx2"))) void Check(const char *p)
    {
        const __m256i input = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
        if (_mm256_movemask_epi8(input) == 0) {
            // ASCII: right unless the block before ended inside a sequence.
            m_error = _mm256_or_si256(m_error, m_previousIncomplete);
        } else {
            CheckMultibyte(input);
            m_previousIncomplete = Incomplete(input);
        }
        m_previous = input;
    }

    // True when every block was right and the last did not end inside a sequence.
    __attribute__((target("avx2"))) bool Valid() const
    {
        const __m256i error = _mm256_or_si256(m_error, m_previousIncomplete);
        return _mm256_testz_si256(error, error) != 0;
    }

    // True once a block was wrong, whatever follows.
    __attribute__((target("avx2"))) bool Failed() const
    {
        return _mm256_testz_si256(m_error, m_error) == 0;
    }

private:
    // The bytes of input shifted by n (1 to 3), the last bytes of the block before coming in.
    template<int n>
    __attribute__((target("avx2"))) __m256i Before(__m256i input) const
    {
        const __m256i joined = _mm256_permute2x128_si256(m_previous, input, 0x21);
        return _mm256_alignr_epi8(input, joined, 16 - n);
    }

    __attribute__((target("avx2"))) static __m256i High(__m256i bytes)
    {
        return _mm256_and_si256(_mm256_srli_epi16(bytes, 4), _mm256_set1_epi8(0x0F));
    }

    __attribute__((target("avx2"))) void CheckMultibyte(__m256i input)
    {
        const __m256i before1 = Before<1>(input);
        const __m256i low = _mm256_and_si256(before1, _mm256_set1_epi8(0x0F));
        const __m256i special
            = _mm256_and_si256(_mm256_and_si256(_mm256_shuffle_epi8(m_byte1High, High(before1)),
                                                _mm256_shuffle_epi8(m_byte1Low, low)),
                               _mm256_shuffle_epi8(m_byte2High, High(input)));
        // The third and fourth bytes of a sequence: after E0..FF two bytes back, F0..FF three.
        const __m256i third = _mm256_subs_epu8(Before<2>(input), _mm256_set1_epi8(0xE0 - 0x80));
        const __m256i fourth = _mm256_subs_epu8(Before<3>(input), _mm256_set1_epi8(0xF0 - 0x80));
        const __m256i must = _mm256_and_si256(_mm256_or_si256(third, fourth),
                                              _mm256_set1_epi8(static_cast<char>(0x80)));
        m_error = _mm256_or_si256(m_error, _mm256_xor_si256(must, special));
    }

    // Nonzero where the block ends inside a sequence: a lead in its last three bytes that needs
    // more than the block holds.
    __attribute__((target("avx2"))) static __m256i Incomplete(__m256i input)
    {
        const __m256i max
            = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(kIncompleteLimits.data()));
        return _mm256_subs_epu8(input, max);
    }

    __m256i m_byte1High;
    __m256i m_byte1Low;
    __m256i m_byte2High;
    __m256i m_error;
    __m256i m_previous;
    __m256i m_previousIncomplete;
};

__attribute__((target("avx2"))) bool IsValidUtf8Avx2(std::string_view text,
                                                     const std::atomic<bool> &refused)
{
    Avx2Validator validator;
    std::size_t i = 0;
    // A text that is not UTF-8 (a Windows-1252 file) most often shows it in its first lines:
    // the check ends there, in every part.
    constexpr std::size_t kStretch = 64 * 1024;
    while (i + 32 <= text.size()) {
        const std::size_t stop = std::min(text.size() - 31, i + kStretch);
        for (; i < stop; i += 32)
            validator.Check(text.data() + i);
        if (validator.Failed() || refused.load(std::memory_order_relaxed))
            return false;
    }
    if (i < text.size()) {
        // The tail, padded with ASCII, which ends nothing early and continues nothing.
        char tail[32] = {};
        std::memcpy(tail, text.data() + i, text.size() - i);
        validator.Check(tail);
    }
    return validator.Valid();
}

#endif

} // namespace

std::string Utf8FromUtf16(std::u16string_view units)
{
    std::string out;
    out.reserve(units.size() + units.size() / 2);
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t unit = units[i];
        if (unit < 0x80) {
            out.push_back(static_cast<char>(unit));
            continue;
        }
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00
            && units[i + 1] < 0xE000) {
            unit = 0x10000 + ((unit - 0xD800) << 10) + (units[++i] - 0xDC00);
        }
        AppendUtf8(out, unit); // a lone surrogate comes out as U+FFFD
    }
    return out;
}

std::u16string Utf16FromUtf8(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        const DecodedCodePoint decoded = DecodeUtf8(text, i);
        i += decoded.length;
        if (decoded.codePoint < 0x10000) {
            out.push_back(static_cast<char16_t>(decoded.codePoint));
        } else {
            out.push_back(static_cast<char16_t>(0xD800 + ((decoded.codePoint - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((decoded.codePoint - 0x10000) & 0x3FF)));
        }
    }
    return out;
}

namespace detail {

bool IsValidUtf8Scalar(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        if (i + 8 <= text.size() && (Load8(text.data() + i) & kHighBits) == 0) {
            i += 8;
            continue;
        }
        std::size_t bad = 0;
        const std::size_t length = WellFormedLength(text, i, bad);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

} // namespace detail

namespace {

// refused: set when another part was refused, which ends this one early.
bool IsValidUtf8Part(std::string_view text, const std::atomic<bool> &refused)
{
#ifdef TAVELIN_UTF8_AVX2
    if (__builtin_cpu_supports("avx2"))
        return IsValidUtf8Avx2(text, refused);
#endif
    (void)refused;
    return detail::IsValidUtf8Scalar(text);
}

} // namespace

std::size_t PartBoundary(std::string_view text, std::size_t offset)
{
    for (int k = 0; k < 4 && offset < text.size() && IsContinuationByte(text[offset]); ++k)
        ++offset;
    return offset;
}

bool IsValidUtf8(std::string_view text)
{
    // A large file in parts on threads, cut before a byte that is no continuation byte: each
    // part then holds whole sequences if the text is well formed, and a cut that lands among
    // more continuation bytes than a sequence has is refused by the part after it.
    const std::size_t parts = ScanParts(text.size());
    std::atomic<bool> refused = false;
    if (parts == 1)
        return IsValidUtf8Part(text, refused);
    RunParts(parts, [&](std::size_t k) {
        const std::size_t from = k == 0 ? 0 : PartBoundary(text, text.size() * k / parts);
        const std::size_t to = PartBoundary(text, text.size() * (k + 1) / parts);
        if (!IsValidUtf8Part(text.substr(from, std::max(from, to) - from), refused))
            refused.store(true, std::memory_order_relaxed);
    });
    return !refused.load();
}

DecodedCodePoint DecodeUtf8(std::string_view text, std::size_t at)
{
    std::size_t bad = 0;
    const std::size_t length = WellFormedLength(text, at, bad);
    if (length == 0)
        return {kReplacementCharacter, bad == at ? 1 : bad - at, false};
    const auto lead = static_cast<unsigned char>(text[at]);
    if (length == 1)
        return {lead, 1, true};
    char32_t value = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k)
        value = (value << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
    return {value, length, true};
}

void AppendUtf8(std::string &out, char32_t codePoint)
{
    if (codePoint > kMaxCodePoint || (codePoint >= 0xD800 && codePoint < 0xE000))
        codePoint = kReplacementCharacter;
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

std::string EncodeUtf8(char32_t codePoint)
{
    std::string out;
    AppendUtf8(out, codePoint);
    return out;
}

std::string RepairUtf8(std::string_view text)
{
    if (IsValidUtf8(text))
        return std::string(text);
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size();) {
        const DecodedCodePoint decoded = DecodeUtf8(text, i);
        if (decoded.valid)
            out.append(text.substr(i, decoded.length));
        else
            AppendUtf8(out, kReplacementCharacter);
        i += decoded.length;
    }
    return out;
}

namespace {

// The bytes of text that each of two tests marks: a word test gives 1 in the lowest bit of each
// marked byte of a word of eight, a byte test decides for the last few.
struct Marked
{
    std::size_t first = 0;
    std::size_t second = 0;
};

template<typename First, typename Second, typename FirstByte, typename SecondByte>
Marked CountBytes(
    std::string_view text, First first, Second second, FirstByte firstByte, SecondByte secondByte)
{
    // Pairs of bytes into 16-bit sums, which the multiplication adds up without carrying.
    const auto total = [](std::uint64_t sums) {
        const std::uint64_t pairs
            = (sums & 0x00FF00FF00FF00FFull) + ((sums >> 8) & 0x00FF00FF00FF00FFull);
        return static_cast<std::size_t>((pairs * 0x0001000100010001ull) >> 48);
    };
    const char *data = text.data();
    Marked marked;
    std::size_t i = 0;
    while (i + 8 <= text.size()) {
        // At most 255 words before the byte sums could carry.
        std::uint64_t firstSums = 0;
        std::uint64_t secondSums = 0;
        const std::size_t end = std::min(text.size() - 7, i + 8 * 255);
        for (; i < end; i += 8) {
            const std::uint64_t word = Load8(data + i);
            firstSums += first(word);
            secondSums += second(word);
        }
        marked.first += total(firstSums);
        marked.second += total(secondSums);
    }
    for (; i < text.size(); ++i) {
        marked.first += firstByte(data[i]) ? 1 : 0;
        marked.second += secondByte(data[i]) ? 1 : 0;
    }
    return marked;
}

// 10xxxxxx and 1111xxxx.
std::uint64_t Continuations(std::uint64_t word)
{
    return (word >> 7) & ~(word >> 6) & kOnes;
}

std::uint64_t FourByteLeads(std::uint64_t word)
{
    return (word >> 7) & (word >> 6) & (word >> 5) & (word >> 4) & kOnes;
}

bool IsFourByteLead(char byte)
{
    return static_cast<unsigned char>(byte) >= 0xF0;
}

constexpr auto kNone = [](auto) { return 0; };

} // namespace

std::size_t CountCodePoints(std::string_view text)
{
    return text.size() - CountBytes(text, Continuations, kNone, IsContinuationByte, kNone).first;
}

CodePointCounts CountCodePointsAndUnits(std::string_view text)
{
    const Marked marked
        = CountBytes(text, Continuations, FourByteLeads, IsContinuationByte, IsFourByteLead);
    const std::size_t codePoints = text.size() - marked.first;
    return CodePointCounts{codePoints, codePoints + marked.second};
}

std::size_t CountUtf16Units(std::string_view text)
{
    return CountCodePointsAndUnits(text).units;
}

std::size_t PassCodePoints(std::string_view text, std::size_t from, std::size_t &count)
{
    const char *data = text.data();
    std::size_t i = from;
    // Whole words while the code points that begin in them are all to be passed.
    while (i + 8 <= text.size()) {
        const std::uint64_t word = Load8(data + i);
        const auto leads
            = static_cast<std::size_t>(8 - std::popcount((word >> 7) & ~(word >> 6) & kOnes));
        if (leads > count)
            break;
        count -= leads;
        i += 8;
    }
    for (; i < text.size(); ++i) {
        if (IsContinuationByte(data[i]))
            continue;
        if (count == 0)
            return i;
        --count;
    }
    return text.size();
}

std::size_t AdvanceCodePoints(std::string_view text, std::size_t from, std::size_t count)
{
    return PassCodePoints(text, from, count);
}

std::size_t CodePointStart(std::string_view text, std::size_t offset)
{
    offset = std::min(offset, text.size());
    for (int k = 0; k < 3 && offset > 0 && offset < text.size() && IsContinuationByte(text[offset]);
         ++k)
        --offset;
    return offset;
}

} // namespace core
