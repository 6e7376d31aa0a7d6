// The program's one random number generator, as the random strings use it.
#pragma once

#include <cstdint>

namespace core {

class RandomSource
{
public:
    virtual ~RandomSource() = default;
    virtual void Reseed(std::uint64_t seed) = 0;
    // A value in [0, 1), uniformly distributed.
    virtual double Next() = 0;
};

} // namespace core
