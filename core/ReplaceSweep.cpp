// The single sweep behind Replace All. Between passes the text is: what the sweep has written
// (ending with the last replacement) followed by the untouched rest of the original. The next
// search resumes one character after the start of the last replacement, so it may find an
// occurrence that begins inside that replacement and runs into the rest; only such occurrences
// need a look at the replacement, through a window of its tail and the next few characters.
// Characters are whole code points in UTF-8, and an occurrence not case-sensitive may take other
// bytes than the search text, so every step goes by the matcher's characters and lengths.
#include "core/ReplaceSweep.h"

#include <algorithm>

namespace core {

namespace {

class Sweep
{
public:
    Sweep(std::string_view text, const TextMatcher &matcher, std::string_view replacement)
        : m_text(text)
        , m_matcher(matcher)
        , m_replacement(replacement)
        , m_firstBytes(replacement.empty() ? 0 : matcher.CharacterBytes(replacement, 0))
    {}

    std::optional<SweepResult> Run(std::size_t from)
    {
        std::size_t length = 0;
        const std::size_t hit = m_matcher.Find(m_text, from, length);
        if (hit == std::string_view::npos)
            return std::nullopt;
        m_result.first = hit;
        m_tail = hit;
        ReserveSpan();
        ReplaceInRest(hit, length);
        while (ReplaceNextAfterReplacement()) {
        }
        m_result.end = m_tail;
        return std::move(m_result);
    }

private:
    // Room for the rest of the text with every occurrence that fits replaced, up to twice the
    // rest: untouched capacity costs no memory, while growing a span of 50 MB copies it all.
    void ReserveSpan()
    {
        const std::size_t rest = m_text.size() - m_result.first;
        const std::size_t length = m_matcher.Length();
        std::size_t room = rest;
        if (m_replacement.size() > length)
            room += rest / length * (m_replacement.size() - length);
        m_result.span.reserve(std::min(room, 2 * rest));
    }

    // An occurrence of length bytes at index at of the original, at or after the untouched
    // rest.
    void ReplaceInRest(std::size_t at, std::size_t length)
    {
        m_result.span.append(m_text.substr(m_tail, at - m_tail));
        m_result.span.append(m_replacement);
        m_tail = at + length;
        ++m_result.replacements;
    }

    // An occurrence of length bytes that begins offset bytes into the last replacement and
    // runs on into the rest.
    void ReplaceOverlapping(std::size_t offset, std::size_t length)
    {
        const std::size_t keptOfReplacement = m_replacement.size() - offset;
        m_result.span.resize(m_result.span.size() - keptOfReplacement);
        m_result.span.append(m_replacement);
        m_tail += length - keptOfReplacement;
        ++m_result.replacements;
    }

    // The bytes of the next count characters of the original from m_tail on.
    std::size_t BytesOfCharacters(std::size_t count) const
    {
        std::size_t end = m_tail;
        for (; count > 0 && end < m_text.size(); --count)
            end += m_matcher.CharacterBytes(m_text, end);
        return end - m_tail;
    }

    // The search that follows a replacement; false when it finds nothing.
    bool ReplaceNextAfterReplacement()
    {
        if (m_replacement.empty()) {
            // Resuming one character after an empty replacement skips the character after it.
            if (m_tail >= m_text.size())
                return false;
            return ReplaceFromRest(m_tail + m_matcher.CharacterBytes(m_text, m_tail));
        }
        m_window.assign(m_replacement.substr(m_firstBytes));
        m_window.append(m_text.substr(m_tail, BytesOfCharacters(m_matcher.Characters() - 1)));
        std::size_t length = 0;
        const std::size_t inWindow = m_matcher.Find(m_window, 0, length);
        if (inWindow == std::string_view::npos)
            return ReplaceFromRest(m_tail);
        const std::size_t offset = inWindow + m_firstBytes;
        if (offset + length <= m_replacement.size()) {
            // Wholly inside the replacement just made: not replaced, or the passes would never
            // end. The search goes on after the replacement.
            return ReplaceFromRest(m_tail);
        }
        ReplaceOverlapping(offset, length);
        return true;
    }

    bool ReplaceFromRest(std::size_t from)
    {
        std::size_t length = 0;
        const std::size_t hit = m_matcher.Find(m_text, from, length);
        if (hit == std::string_view::npos)
            return false;
        ReplaceInRest(hit, length);
        return true;
    }

    std::string_view m_text;
    const TextMatcher &m_matcher;
    std::string_view m_replacement;
    std::size_t m_firstBytes; // of the replacement's first character
    std::size_t m_tail = 0;   // the original from here on is untouched
    std::string m_window;
    SweepResult m_result;
};

} // namespace

std::optional<SweepResult> SweepReplace(std::string_view text,
                                        const TextMatcher &matcher,
                                        std::string_view replacement,
                                        std::size_t from)
{
    return Sweep(text, matcher, replacement).Run(from);
}

} // namespace core
