// The line starts of a whole text and its census, in one pass: a
// large text is cut into parts, each scanned on a thread of its own, 32 bytes at a time where
// the processor has the vector instructions.
#include "core/LineStarts.h"

#include "core/ByteCensusAvx2.h"
#include "core/Parallel.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace core {

namespace {

// The start after the break byte at i, if it makes one: after LF, and after CR without LF.
void AddBreak(std::string_view text, std::size_t i, PackedPositions::Builder &starts)
{
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
        return;
    starts.Add(static_cast<std::uint32_t>(i + 1));
}

#ifdef TAVELIN_CENSUS_AVX2
__attribute__((target("avx2,popcnt"))) ByteCensus ScanLinesAvx2(std::string_view text,
                                                                std::size_t from,
                                                                std::size_t to,
                                                                PackedPositions::Builder &starts)
{
    ByteCensus census;
    std::size_t i = from;
    for (; i + 32 <= to; i += 32) {
        const __m256i bytes
            = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(text.data() + i));
        const __m256i breaks = avx2::Breaks(bytes);
        avx2::AddCensus(bytes, breaks, census);
        for (std::uint32_t found = avx2::Mask(breaks); found != 0; found &= found - 1)
            AddBreak(text, i + static_cast<std::size_t>(__builtin_ctz(found)), starts);
    }
    return census += detail::ScanLinesScalar(text, i, to, starts);
}
#endif

} // namespace

namespace detail {

ByteCensus ScanLinesScalar(std::string_view text,
                           std::size_t from,
                           std::size_t to,
                           PackedPositions::Builder &starts)
{
    ByteCensus census;
    std::size_t i = from;
    for (; i + 8 <= to; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        census += bytes8::CensusOf(word);
        for (std::uint64_t found = bytes8::Breaks(word); found != 0;) {
            if constexpr (std::endian::native == std::endian::little) {
                AddBreak(text, i + static_cast<std::size_t>(std::countr_zero(found)) / 8, starts);
                found &= found - 1;
            } else {
                const int bit = std::countl_zero(found);
                AddBreak(text, i + static_cast<std::size_t>(bit) / 8, starts);
                found &= ~(std::uint64_t{1} << (63 - bit));
            }
        }
    }
    census += CensusOf(text.substr(i, to - i));
    for (; i < to; ++i) {
        if (text[i] == '\n' || text[i] == '\r')
            AddBreak(text, i, starts);
    }
    return census;
}

ByteCensus
ScanLines(std::string_view text, std::size_t from, std::size_t to, PackedPositions::Builder &starts)
{
#ifdef TAVELIN_CENSUS_AVX2
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt"))
        return ScanLinesAvx2(text, from, to, starts);
#endif
    return ScanLinesScalar(text, from, to, starts);
}

} // namespace detail

TextLines LinesOf(std::string_view text)
{
    const std::size_t parts = ScanParts(text.size());
    std::vector<PackedPositions::Blocks> found(parts);
    std::vector<ByteCensus> census(parts);
    RunParts(parts, [&](std::size_t k) {
        PackedPositions::Builder starts;
        if (k == 0)
            starts.Add(0);
        census[k] = detail::ScanLines(
            text, text.size() * k / parts, text.size() * (k + 1) / parts, starts);
        found[k] = starts.Finish();
    });
    TextLines lines{PackedPositions::Join(std::move(found)), {}};
    for (const ByteCensus &part : census)
        lines.census += part;
    return lines;
}

} // namespace core
