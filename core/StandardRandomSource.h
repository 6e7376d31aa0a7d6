// The program's random number generator, from the standard library: a 64-bit Mersenne Twister
// whose values become doubles in [0, 1) with all 53 bits of precision, never 1.
#pragma once

#include "core/RandomSource.h"

#include <random>

namespace core {

class StandardRandomSource final : public RandomSource
{
public:
    void Reseed(std::uint64_t seed) override { m_engine.seed(seed); }
    double Next() override;

private:
    std::mt19937_64 m_engine;
};

} // namespace core
