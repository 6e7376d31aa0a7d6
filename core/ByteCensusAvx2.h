// The census of 64 bytes a step with the processor's vector instructions, for the passes over
// whole texts (a load's line scan, the census of a large edit); the callers ask the processor
// whether it has them.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__)
#include "core/ByteCensus.h"

#include <algorithm>
#include <cstdint>
#include <immintrin.h>

#define TAVELIN_CENSUS_AVX2 1

namespace core::avx2 {

__attribute__((target("avx2"))) inline __m256i Equal(__m256i bytes, char c)
{
    return _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(c));
}

// One bit for each of the 64 bytes of low and high, low's first.
__attribute__((target("avx2"))) inline std::uint64_t Mask(__m256i low, __m256i high)
{
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(low))
           | std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(high))} << 32;
}

// All ones in the lanes of the bytes below 0x20 (CR and LF among them) and of DEL.
__attribute__((target("avx2"))) inline __m256i Controls(__m256i bytes)
{
    return _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_min_epu8(bytes, _mm256_set1_epi8(0x1F)), bytes),
                           Equal(bytes, 0x7F));
}

__attribute__((target("avx2"))) inline __m256i Unassigned(__m256i bytes)
{
    __m256i found = _mm256_setzero_si256();
    for (const unsigned char byte : kUnassignedBytes)
        found = _mm256_or_si256(found, Equal(bytes, static_cast<char>(byte)));
    return found;
}

// The sum of the four 64-bit lanes.
__attribute__((target("avx2"))) inline std::size_t Sum(__m256i lanes)
{
    alignas(32) std::uint64_t sums[4];
    _mm256_store_si256(reinterpret_cast<__m256i *>(sums), lanes);
    return sums[0] + sums[1] + sums[2] + sums[3];
}

// Walks data[from, to) 64 bytes a step, as far as whole steps go, and returns where it stopped.
// Adds the census of the bytes walked, and calls step(at, lf, cr) with one bit for each LF and
// each CR of the step at at. The counts run in the bytes of vectors, summed before any can wrap:
// a step costs a handful of instructions, where counting its masks bit by bit cost as many again.
template<typename Step>
__attribute__((target("avx2,popcnt"))) inline std::size_t
WalkCensus(const char *data, std::size_t from, std::size_t to, ByteCensus &census, Step step)
{
    constexpr std::size_t kStepsBeforeWrap = 127; // each step adds at most 2 to a byte's count
    const __m256i zero = _mm256_setzero_si256();
    __m256i controls = zero;
    __m256i unassigned = zero;
    std::size_t past = 0;
    std::size_t lineFeeds = 0;
    std::size_t carriageReturns = 0;
    std::size_t at = from;
    while (to - at >= 64) {
        const std::size_t end = at + std::min((to - at) / 64, kStepsBeforeWrap) * 64;
        __m256i controlCounts = zero;
        __m256i unassignedCounts = zero;
        for (; at < end; at += 64) {
            const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(data + at));
            const __m256i high
                = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(data + at + 32));
            const std::uint64_t lf = Mask(Equal(low, '\n'), Equal(high, '\n'));
            const std::uint64_t cr = Mask(Equal(low, '\r'), Equal(high, '\r'));
            controlCounts = _mm256_sub_epi8(controlCounts, Controls(low));
            controlCounts = _mm256_sub_epi8(controlCounts, Controls(high));
            if (const std::uint64_t beyond = Mask(low, high); beyond != 0) {
                past += static_cast<std::size_t>(_mm_popcnt_u64(beyond));
                unassignedCounts = _mm256_sub_epi8(unassignedCounts, Unassigned(low));
                unassignedCounts = _mm256_sub_epi8(unassignedCounts, Unassigned(high));
            }
            lineFeeds += static_cast<std::size_t>(_mm_popcnt_u64(lf));
            carriageReturns += static_cast<std::size_t>(_mm_popcnt_u64(cr));
            step(at, lf, cr);
        }
        controls = _mm256_add_epi64(controls, _mm256_sad_epu8(controlCounts, zero));
        unassigned = _mm256_add_epi64(unassigned, _mm256_sad_epu8(unassignedCounts, zero));
    }
    census.controls += Sum(controls) - lineFeeds - carriageReturns; // breaks, not controls
    census.carriageReturns += carriageReturns;
    census.pastAscii += past;
    census.unassigned += Sum(unassigned);
    return at;
}

} // namespace core::avx2
#endif
