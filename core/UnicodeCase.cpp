// Simple case mappings over utf8proc. Its case folding is the full one (a code point may fold to
// several), so the simple folding takes the full one where that is one code point and the lower
// case elsewhere, except for the dotted capital I, which Unicode leaves without a simple folding.
// Its upper case of the sharp s is not Unicode's simple one either (see SimpleUpperCase).
#include "core/UnicodeCase.h"

#include "core/CaseMapping.h"
#include "core/Utf8.h"

#include <utf8proc.h>

#include <cstdint>
#include <cstring>

namespace core {

namespace {

constexpr char32_t kCapitalIWithDot = 0x0130;
constexpr char32_t kSharpS = 0x00DF;

// Applies map to every code point; ASCII goes through the code page's table, which maps it as
// Unicode does, and a text of ASCII only through the code page's mapping of whole texts.
template<typename Map>
std::string MapUtf8(std::string_view text,
                    std::string (*wholeAscii)(std::string_view),
                    char (*asciiMap)(char),
                    Map map)
{
    std::size_t firstHigh = 0;
    while (firstHigh < text.size() && static_cast<unsigned char>(text[firstHigh]) < 0x80)
        ++firstHigh;
    if (firstHigh == text.size())
        return wholeAscii(text);
    std::string out = wholeAscii(text.substr(0, firstHigh));
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t i = firstHigh; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            out.push_back(asciiMap(text[i++]));
            continue;
        }
        const DecodedCodePoint decoded = DecodeUtf8(text, i);
        if (decoded.valid)
            AppendUtf8(out, map(decoded.codePoint));
        else
            out.append(text.substr(i, decoded.length));
        i += decoded.length;
    }
    return out;
}

} // namespace

char32_t SimpleUpperCase(char32_t codePoint)
{
    // Unicode gives the sharp s no simple upper case; utf8proc maps it to the capital sharp s,
    // which would make Upper Case change German words that every other program leaves alone.
    if (codePoint == kSharpS)
        return codePoint;
    return static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(codePoint)));
}

char32_t SimpleLowerCase(char32_t codePoint)
{
    return static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(codePoint)));
}

char32_t SimpleCaseFold(char32_t codePoint)
{
    if (codePoint > kMaxCodePoint)
        return codePoint;
    utf8proc_int32_t folded[4];
    int boundary = 0;
    const utf8proc_ssize_t count = utf8proc_decompose_char(
        static_cast<utf8proc_int32_t>(codePoint), folded, 4, UTF8PROC_CASEFOLD, &boundary);
    if (count == 1)
        return static_cast<char32_t>(folded[0]);
    if (codePoint == kCapitalIWithDot)
        return codePoint;
    return SimpleLowerCase(codePoint);
}

CaseFolder::CaseFolder()
    : m_pages((kMaxCodePoint >> 8) + 1)
{
    for (char32_t c = 0; c < 0x80; ++c)
        m_ascii[c] = SimpleCaseFold(c);
}

void CaseFolder::FillPage(std::size_t page) const
{
    auto filled = std::make_unique<Page>();
    for (char32_t k = 0; k < 256; ++k)
        (*filled)[k] = SimpleCaseFold(static_cast<char32_t>(page << 8) + k);
    m_pages[page] = std::move(filled);
}

std::string ToUpperCaseUtf8(std::string_view text)
{
    return MapUtf8(text, ToUpperCase, UpperCaseChar, SimpleUpperCase);
}

std::string ToLowerCaseUtf8(std::string_view text)
{
    return MapUtf8(text, ToLowerCase, LowerCaseChar, SimpleLowerCase);
}

} // namespace core
