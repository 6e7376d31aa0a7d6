// The random eight-character strings of the Random Generator dialog: each call reseeds the
// generator and draws eight values in [0, 1), one per character.
#pragma once

#include "core/RandomSource.h"

#include <cstdint>
#include <string>

namespace core {

// Seeds from a fine-grained tick count. Two calls in the same tick (or with a clock that went
// back) still get different seeds: the count is first raised above the last one used, then
// scrambled by a bijection, so one sequence never hands out a seed twice.
class SeedSequence
{
public:
    std::uint64_t Next(std::uint64_t ticks);

private:
    bool m_used = false;
    std::uint64_t m_last = 0;
};

// Eight digits 0-9.
std::string RandomDigits(RandomSource &random, SeedSequence &seeds, std::uint64_t ticks);
// Eight letters a-z.
std::string RandomLetters(RandomSource &random, SeedSequence &seeds, std::uint64_t ticks);
// Four letters a-z, then four digits 0-9. The digits are drawn first.
std::string RandomMixed(RandomSource &random, SeedSequence &seeds, std::uint64_t ticks);

} // namespace core
