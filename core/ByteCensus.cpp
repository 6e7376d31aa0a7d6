// The census of a text: 32 bytes at a time where the processor has the vector instructions (an
// edit of 50 MB counts in a few milliseconds), else eight.
#include "core/ByteCensus.h"

#include "core/ByteCensusAvx2.h"

#include <cstring>

namespace core {

namespace {

ByteCensus CensusByWords(std::string_view text)
{
    ByteCensus census;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        census += bytes8::CensusOf(word);
    }
    std::uint64_t tail = 0x2020202020202020ull; // spaces count in no class
    if (i < text.size())                        // an empty text may have no bytes to copy from
        std::memcpy(&tail, text.data() + i, text.size() - i);
    return census += bytes8::CensusOf(tail);
}

#ifdef TAVELIN_CENSUS_AVX2
__attribute__((target("avx2,popcnt"))) ByteCensus CensusAvx2(std::string_view text)
{
    ByteCensus census;
    const std::size_t walked = avx2::WalkCensus(
        text.data(), 0, text.size(), census, [](std::size_t, std::uint64_t, std::uint64_t) {});
    return census += CensusByWords(text.substr(walked));
}
#endif

} // namespace

ByteCensus CensusOf(std::string_view text)
{
#ifdef TAVELIN_CENSUS_AVX2
    if (text.size() >= 64 && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt"))
        return CensusAvx2(text);
#endif
    return CensusByWords(text);
}

} // namespace core
