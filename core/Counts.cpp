// Character and word counts.
#include "core/Counts.h"

#include "core/Utf8.h"

namespace core {

std::int64_t CountCharacters(std::string_view text)
{
    return static_cast<std::int64_t>(text.size());
}

std::int64_t CountCharacters(std::string_view text, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8)
        return static_cast<std::int64_t>(CountCodePoints(text));
    return CountCharacters(text);
}

namespace {

// The estimate from a number of characters.
std::int64_t WordsOf(std::int64_t length)
{
    const std::int64_t quotient = length / 4;
    switch (length % 4) {
    case 2: // exactly .5: to the even neighbour
        return quotient + (quotient % 2);
    case 3:
        return quotient + 1;
    default:
        return quotient;
    }
}

} // namespace

std::int64_t CountWords(std::string_view text)
{
    return WordsOf(CountCharacters(text));
}

std::int64_t CountWords(std::string_view text, TextEncoding encoding)
{
    return WordsOf(CountCharacters(text, encoding));
}

} // namespace core
