// Unicode simple case mapping and simple case folding (one code point to one), from utf8proc's
// Unicode data, and the case mapping of whole UTF-8 texts. Simple mappings keep the number of
// characters, so a position in a mapped text names the same character in the original: "ß"
// stays "ß" in upper case, and "ΩMEGA" folds as "ωmega" does.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace core {

char32_t SimpleUpperCase(char32_t codePoint);
char32_t SimpleLowerCase(char32_t codePoint);
// The simple case folding: characters that differ only in case fold alike ("K", "k" and the
// Kelvin sign; "σ" and "ς"; "ß" and "ẞ"). A character whose folding is several characters
// ("ß" to "ss") and has no simple one folds to its lower case.
char32_t SimpleCaseFold(char32_t codePoint);

// The case foldings a search meets, computed once per page of 256 code points as it first
// meets one: a text in a few scripts touches a few pages.
class CaseFolder
{
public:
    CaseFolder();
    char32_t Fold(char32_t codePoint) const
    {
        if (codePoint < 0x80)
            return m_ascii[codePoint];
        const std::size_t page = codePoint >> 8;
        if (page >= m_pages.size())
            return codePoint;
        if (!m_pages[page])
            FillPage(page);
        return (*m_pages[page])[codePoint & 0xFF];
    }

private:
    using Page = std::array<char32_t, 256>;
    void FillPage(std::size_t page) const;

    std::array<char32_t, 128> m_ascii;
    mutable std::vector<std::unique_ptr<Page>> m_pages;
};

// Every code point of a UTF-8 text through its simple upper or lower case mapping; ASCII runs
// eight bytes at a time. An ill-formed byte stays as it is.
std::string ToUpperCaseUtf8(std::string_view text);
std::string ToLowerCaseUtf8(std::string_view text);

} // namespace core
