// The census of a text, eight bytes at a time.
#include "core/ByteCensus.h"

#include <cstring>

namespace core {

ByteCensus CensusOf(std::string_view text)
{
    ByteCensus census;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        census += bytes8::CensusOf(word);
    }
    std::uint64_t tail = 0x2020202020202020ull; // spaces count in no class
    std::memcpy(&tail, text.data() + i, text.size() - i);
    return census += bytes8::CensusOf(tail);
}

} // namespace core
