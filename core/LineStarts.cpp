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
__attribute__((target("avx2,popcnt,bmi"))) ByteCensus ScanLinesAvx2(
    std::string_view text, std::size_t from, std::size_t to, PackedPositions::Builder &starts)
{
    // The starts of a stretch go to a buffer first, and then to the builder: with no call in the
    // walk the compiler keeps its vectors in registers.
    constexpr std::size_t kStretch = 64 * 64;
    std::uint32_t found[kStretch + 2];
    ByteCensus census;
    std::size_t at = from;
    while (to - at >= 64) {
        std::size_t count = 0;
        at = avx2::WalkCensus(
            text.data(),
            at,
            at + std::min(to - at, kStretch),
            census,
            [&](std::size_t step, std::uint64_t lf, std::uint64_t cr) {
                if (cr != 0) {
                    // A CR before LF makes no break; the byte after the step may be that LF.
                    const bool lfAfter = step + 64 < text.size() && text[step + 64] == '\n';
                    cr &= ~((lf >> 1) | std::uint64_t{lfAfter} << 63);
                }
                // Two written whatever the step holds, as a line or two is what most steps
                // hold; the count keeps only the real ones.
                std::uint64_t bits = lf | cr;
                const auto base = static_cast<std::uint32_t>(step + 1);
                const auto more = static_cast<std::size_t>(std::popcount(bits));
                found[count] = base + static_cast<std::uint32_t>(std::countr_zero(bits));
                bits &= bits - 1;
                found[count + 1] = base + static_cast<std::uint32_t>(std::countr_zero(bits));
                bits &= bits - 1;
                for (std::size_t k = count + 2; bits != 0; ++k, bits &= bits - 1)
                    found[k] = base + static_cast<std::uint32_t>(std::countr_zero(bits));
                count += more;
            });
        for (std::size_t k = 0; k < count; ++k)
            starts.Add(found[k]);
    }
    return census += detail::ScanLinesScalar(text, at, to, starts);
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
    LineScan scan(text.size(), ScanParts(text.size()));
    RunParts(scan.Parts(), [&](std::size_t k) { scan.ScanTo(k, text, scan.PartStart(k + 1)); });
    return std::move(scan).Finish(text);
}

LineScan::LineScan(std::size_t size, std::size_t parts)
    : m_size(size)
    , m_parts(std::max<std::size_t>(parts, 1))
{
    for (std::size_t k = 0; k < m_parts.size(); ++k)
        m_parts[k].scanned = PartStart(k);
    m_parts.front().starts.Add(0);
}

void LineScan::ScanTo(std::size_t k, std::string_view text, std::size_t to)
{
    Part &part = m_parts[k];
    if (to <= part.scanned + 1)
        return;
    // The last byte is left for later: a CR there is a break only when no LF follows it.
    part.census += detail::ScanLines(text.substr(0, to), part.scanned, to - 1, part.starts);
    part.scanned = to - 1;
}

TextLines LineScan::Finish(std::string_view text) &&
{
    std::vector<PackedPositions::Blocks> found;
    found.reserve(m_parts.size());
    TextLines lines;
    for (std::size_t k = 0; k < m_parts.size(); ++k) {
        Part &part = m_parts[k];
        part.census += detail::ScanLines(text, part.scanned, PartStart(k + 1), part.starts);
        found.push_back(part.starts.Finish());
        lines.census += part.census;
    }
    lines.starts = PackedPositions::Join(std::move(found));
    return lines;
}

} // namespace core
