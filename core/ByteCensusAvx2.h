// The census of 32 bytes at a time with the processor's vector instructions, for the passes over
// whole texts (a load's line scan, the census of a large edit); the callers ask the processor
// whether it has them.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__)
#include "core/ByteCensus.h"

#include <cstdint>
#include <immintrin.h>

#define TAVELIN_CENSUS_AVX2 1

namespace core::avx2 {

__attribute__((target("avx2"))) inline __m256i Equal(__m256i bytes, char c)
{
    return _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(c));
}

__attribute__((target("avx2"))) inline std::uint32_t Mask(__m256i found)
{
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(found));
}

__attribute__((target("avx2,popcnt"))) inline std::size_t Count(std::uint32_t mask)
{
    return static_cast<std::size_t>(_mm_popcnt_u32(mask));
}

// The CR and LF bytes among bytes.
__attribute__((target("avx2"))) inline __m256i Breaks(__m256i bytes)
{
    return _mm256_or_si256(Equal(bytes, '\n'), Equal(bytes, '\r'));
}

// Adds the census of bytes, whose CR and LF bytes are breaks.
__attribute__((target("avx2,popcnt"))) inline void
AddCensus(__m256i bytes, __m256i breaks, ByteCensus &census)
{
    // Unsigned, at most 0x1F; or DEL.
    const __m256i controls
        = _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_min_epu8(bytes, _mm256_set1_epi8(0x1F)), bytes),
                          Equal(bytes, 0x7F));
    census.controls += Count(Mask(_mm256_andnot_si256(breaks, controls)));
    const std::uint32_t past = Mask(bytes);
    if (past == 0)
        return;
    census.pastAscii += Count(past);
    __m256i unassigned = _mm256_setzero_si256();
    for (const unsigned char byte : kUnassignedBytes)
        unassigned = _mm256_or_si256(unassigned, Equal(bytes, static_cast<char>(byte)));
    census.unassigned += Count(Mask(unassigned));
}

} // namespace core::avx2
#endif
