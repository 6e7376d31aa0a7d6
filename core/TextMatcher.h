// Substring search over Windows-1252 text, exact or with case folded through the case tables,
// without mapping a copy of the text first.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace core {

class TextMatcher
{
public:
    // Not case-sensitive: characters match when their lower-case forms match, the same relation
    // as comparing upper-case forms.
    TextMatcher(std::string_view pattern, bool caseSensitive);

    // Index of the first occurrence that begins at or after from; npos when there is none or
    // the pattern is empty (an empty pattern finds nothing).
    std::size_t Find(std::string_view text, std::size_t from) const;
    std::size_t Length() const { return m_pattern.size(); }

private:
    std::size_t FindFolded(std::string_view text, std::size_t from) const;
    bool RestMatchesFolded(const char *candidate) const;

    std::string m_pattern; // lower-cased when m_folded
    bool m_folded = false;
    // The bytes whose lower-case form is the pattern's first character.
    unsigned char m_firstA = 0;
    unsigned char m_firstB = 0;
};

} // namespace core
