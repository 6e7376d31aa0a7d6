// Exact search rides on memchr through std::string_view::find; folded search finds candidates for
// the first character eight bytes at a time and checks the rest through the case table.
#include "core/TextMatcher.h"

#include "core/CaseMapping.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace core {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;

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

bool HasCaseCounterpart(char c)
{
    return UpperCaseChar(c) != c || LowerCaseChar(c) != c;
}

} // namespace

TextMatcher::TextMatcher(std::string_view pattern, bool caseSensitive)
    : m_pattern(pattern)
{
    if (caseSensitive || pattern.empty())
        return;
    for (const char c : pattern)
        m_folded = m_folded || HasCaseCounterpart(c);
    if (!m_folded)
        return; // digits, punctuation and the like: exact search finds the same
    m_pattern = ToLowerCase(pattern);
    m_firstA = static_cast<unsigned char>(m_pattern[0]);
    m_firstB = m_firstA;
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        if (byte != m_firstA && LowerCaseChar(c) == m_pattern[0])
            m_firstB = static_cast<unsigned char>(byte);
    }
}

std::size_t TextMatcher::Find(std::string_view text, std::size_t from) const
{
    if (m_pattern.empty() || from > text.size() || text.size() - from < m_pattern.size())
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
                // Clear the flag of the candidate just checked.
                if constexpr (std::endian::native == std::endian::little)
                    flags &= flags - 1;
                else
                    flags &= ~(std::uint64_t(0x80) << (56 - 8 * (at - i)));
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

} // namespace core
