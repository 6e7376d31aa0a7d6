// Character and word counts.
#include "core/Counts.h"

namespace core {

std::int64_t CountCharacters(std::string_view text)
{
    return static_cast<std::int64_t>(text.size());
}

std::int64_t CountWords(std::string_view text)
{
    const auto length = static_cast<std::int64_t>(text.size());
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

} // namespace core
