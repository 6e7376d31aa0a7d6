// Exact search rides on memchr through std::string_view::find (in UTF-8 too: a well-formed
// pattern found in well-formed text begins and ends on code point boundaries). Folded search
// finds candidates for the first character eight bytes at a time and checks the rest through the
// case table, or in UTF-8 code point by code point through the folder, ASCII blocks that cannot
// hold the first character being passed whole.
#include "core/TextMatcher.h"

#include "core/CaseMapping.h"
#include "core/Utf8.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace core {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// No code point from here on has a case mapping or a folding (the highest cased script, Adlam,
// ends below it); the tests check it against the Unicode data.
constexpr char32_t kFirstUncased = 0x20000;

// From this many bytes of text on, finding the first characters' leading bytes pays.
constexpr std::size_t kLongSearch = 1u << 20;

// 0x80 in every byte of v that is zero, nothing elsewhere (no false positives).
std::uint64_t ZeroBytes(std::uint64_t v)
{
    return ~(((v & kLow7) + kLow7) | v | kLow7);
}

// Index within the block of the first flagged byte, in memory order.
std::size_t FirstFlagged(std::uint64_t flags)
{
    if constexpr (std::endian::native == std::endian::little)
        return static_cast<std::size_t>(std::countr_zero(flags)) / 8;
    else
        return static_cast<std::size_t>(std::countl_zero(flags)) / 8;
}

// Clears the flag of the byte at index within the block.
std::uint64_t ClearFlag(std::uint64_t flags, std::size_t index)
{
    if constexpr (std::endian::native == std::endian::little)
        return flags & (flags - 1);
    else
        return flags & ~(std::uint64_t(0x80) << (56 - 8 * index));
}

bool HasCaseCounterpart(char c)
{
    return UpperCaseChar(c) != c || LowerCaseChar(c) != c;
}

// The code point at text[at] of a text taken as well formed, and its length; a byte that does
// not begin a whole sequence counts as U+FFFD of one byte.
char32_t DecodeAt(std::string_view text, std::size_t at, std::size_t &length)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    length = SequenceLength(static_cast<char>(lead));
    if (length == 1)
        return lead < 0x80 ? lead : kReplacementCharacter;
    if (at + length > text.size()) {
        length = 1;
        return kReplacementCharacter;
    }
    char32_t value = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k)
        value = (value << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
    return value;
}

} // namespace

TextMatcher::TextMatcher(std::string_view pattern, bool caseSensitive, TextEncoding encoding)
    : m_pattern(encoding == TextEncoding::Utf8 ? RepairUtf8(pattern) : std::string(pattern))
    , m_encoding(encoding)
    , m_characters(encoding == TextEncoding::Utf8 ? CountCodePoints(m_pattern) : m_pattern.size())
{
    if (caseSensitive || m_pattern.empty())
        return;
    if (encoding == TextEncoding::Utf8) {
        m_folder = std::make_unique<CaseFolder>();
        for (std::size_t i = 0, length = 0; i < m_pattern.size(); i += length)
            m_foldedPattern.push_back(m_folder->Fold(DecodeAt(m_pattern, i, length)));
        for (int byte = 0; byte < 0x80; ++byte) {
            if (m_folder->Fold(static_cast<char32_t>(byte)) != m_foldedPattern[0])
                continue;
            m_firstB = static_cast<unsigned char>(byte);
            if (!m_firstHasAscii)
                m_firstA = m_firstB;
            m_firstHasAscii = true;
        }
        m_folded = true;
        return;
    }
    for (const char c : m_pattern)
        m_folded = m_folded || HasCaseCounterpart(c);
    if (!m_folded)
        return; // digits, punctuation and the like: exact search finds the same
    m_pattern = ToLowerCase(m_pattern);
    m_firstA = static_cast<unsigned char>(m_pattern[0]);
    m_firstB = m_firstA;
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        if (byte != m_firstA && LowerCaseChar(c) == m_pattern[0])
            m_firstB = static_cast<unsigned char>(byte);
    }
}

std::size_t TextMatcher::CharacterBytes(std::string_view text, std::size_t at) const
{
    if (m_encoding != TextEncoding::Utf8)
        return 1;
    std::size_t length = 0;
    DecodeAt(text, at, length);
    return length;
}

std::size_t TextMatcher::Find(std::string_view text, std::size_t from, std::size_t &length) const
{
    length = m_pattern.size();
    if (m_pattern.empty() || from > text.size())
        return std::string_view::npos;
    if (m_folded && m_encoding == TextEncoding::Utf8)
        return FindUnicode(text, from, length);
    if (text.size() - from < m_pattern.size())
        return std::string_view::npos;
    if (!m_folded)
        return text.find(m_pattern, from);
    return FindFolded(text, from);
}

bool TextMatcher::RestMatchesFolded(const char *candidate) const
{
    for (std::size_t k = 1; k < m_pattern.size(); ++k) {
        if (LowerCaseChar(candidate[k]) != m_pattern[k])
            return false;
    }
    return true;
}

std::size_t TextMatcher::FindFolded(std::string_view text, std::size_t from) const
{
    const char *data = text.data();
    const std::size_t lastStart = text.size() - m_pattern.size();
    const std::uint64_t a = kOnes * m_firstA;
    const std::uint64_t b = kOnes * m_firstB;
    std::size_t i = from;
    while (i <= lastStart) {
        if (i + 8 <= text.size()) {
            std::uint64_t block;
            std::memcpy(&block, data + i, sizeof block);
            std::uint64_t flags = ZeroBytes(block ^ a) | ZeroBytes(block ^ b);
            while (flags != 0) {
                const std::size_t at = i + FirstFlagged(flags);
                if (at > lastStart)
                    return std::string_view::npos;
                if (RestMatchesFolded(data + at))
                    return at;
                flags = ClearFlag(flags, at - i);
            }
            i += 8;
            continue;
        }
        const auto c = static_cast<unsigned char>(data[i]);
        if ((c == m_firstA || c == m_firstB) && RestMatchesFolded(data + i))
            return i;
        ++i;
    }
    return std::string_view::npos;
}

// The code points from text[at] on against the pattern's after its first; end becomes the
// offset after the last one matched.
bool TextMatcher::RestMatchesUnicode(std::string_view text, std::size_t at, std::size_t &end) const
{
    for (std::size_t k = 1; k < m_foldedPattern.size(); ++k) {
        if (at >= text.size())
            return false;
        std::size_t length = 0;
        if (m_folder->Fold(DecodeAt(text, at, length)) != m_foldedPattern[k])
            return false;
        at += length;
    }
    end = at;
    return true;
}

void TextMatcher::FindFirstLeads() const
{
    m_firstLeadsKnown = true;
    const char32_t first = m_foldedPattern[0];
    const auto addLead = [&](char32_t codePoint) {
        const auto lead = static_cast<unsigned char>(EncodeUtf8(codePoint)[0]);
        for (std::size_t k = 0; k < m_firstLeadCount; ++k) {
            if (m_firstLeads[k] == lead)
                return true;
        }
        if (m_firstLeadCount == std::size(m_firstLeads))
            return false;
        m_firstLeads[m_firstLeadCount++] = lead;
        return true;
    };
    bool few = addLead(first);
    for (char32_t c = 0; c < kFirstUncased && few; ++c) {
        if ((c < 0xD800 || c >= 0xE000) && SimpleCaseFold(c) == first)
            few = addLead(c);
    }
    if (!few)
        m_firstLeadCount = 0;
}

bool TextMatcher::MatchesUnicodeAt(std::string_view text, std::size_t at, std::size_t &length) const
{
    std::size_t firstLength = 0;
    const char32_t codePoint = DecodeAt(text, at, firstLength);
    std::size_t end = 0;
    if (m_folder->Fold(codePoint) != m_foldedPattern[0]
        || !RestMatchesUnicode(text, at + firstLength, end))
        return false;
    length = end - at;
    return true;
}

// Candidates are the bytes that begin a character folding as the first one, eight bytes at a
// time whatever the script; a continuation byte is never one of them.
std::size_t
TextMatcher::FindUnicodeByLeads(std::string_view text, std::size_t from, std::size_t &length) const
{
    std::uint64_t leads[4];
    for (std::size_t k = 0; k < m_firstLeadCount; ++k)
        leads[k] = kOnes * m_firstLeads[k];
    const char *data = text.data();
    std::size_t i = from;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t block;
        std::memcpy(&block, data + i, sizeof block);
        std::uint64_t flags = 0;
        for (std::size_t k = 0; k < m_firstLeadCount; ++k)
            flags |= ZeroBytes(block ^ leads[k]);
        while (flags != 0) {
            const std::size_t at = i + FirstFlagged(flags);
            if (MatchesUnicodeAt(text, at, length))
                return at;
            flags = ClearFlag(flags, at - i);
        }
    }
    for (; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        if (std::find(m_firstLeads, m_firstLeads + m_firstLeadCount, byte)
                != m_firstLeads + m_firstLeadCount
            && MatchesUnicodeAt(text, i, length))
            return i;
    }
    return std::string_view::npos;
}

std::size_t
TextMatcher::FindUnicode(std::string_view text, std::size_t from, std::size_t &length) const
{
    if (!m_firstLeadsKnown && text.size() - from >= kLongSearch)
        FindFirstLeads();
    if (m_firstLeadCount > 0)
        return FindUnicodeByLeads(text, from, length);
    const char *data = text.data();
    const char32_t first = m_foldedPattern[0];
    const std::uint64_t a = kOnes * m_firstA;
    const std::uint64_t b = kOnes * m_firstB;
    std::size_t end = 0;
    const auto matchesAt = [&](std::size_t at, std::size_t firstLength) {
        if (!RestMatchesUnicode(text, at + firstLength, end))
            return false;
        length = end - at;
        return true;
    };
    std::size_t i = from;
    while (i < text.size()) {
        if (i + 8 <= text.size()) {
            std::uint64_t block;
            std::memcpy(&block, data + i, sizeof block);
            if ((block & kHighBits) == 0) {
                // ASCII: only the first character's ASCII forms can begin an occurrence here.
                std::uint64_t flags
                    = m_firstHasAscii ? ZeroBytes(block ^ a) | ZeroBytes(block ^ b) : 0;
                while (flags != 0) {
                    const std::size_t at = i + FirstFlagged(flags);
                    if (matchesAt(at, 1))
                        return at;
                    flags = ClearFlag(flags, at - i);
                }
                i += 8;
                continue;
            }
        }
        std::size_t codePointLength = 0;
        const char32_t codePoint = DecodeAt(text, i, codePointLength);
        if (m_folder->Fold(codePoint) == first && matchesAt(i, codePointLength))
            return i;
        i += codePointLength;
    }
    return std::string_view::npos;
}

} // namespace core
