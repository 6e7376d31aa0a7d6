// Digit and letter draws: one value r in [0, 1) gives '0' + floor(10 r) or 'a' + floor(26 r).
#include "core/RandomStrings.h"

#include <algorithm>
#include <cmath>

namespace core {

namespace {

constexpr int kDraws = 8;

// SplitMix64's finaliser: a bijection of 64-bit values that spreads neighbouring counts apart.
std::uint64_t Scramble(std::uint64_t value)
{
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

char Draw(RandomSource &random, char first, int choices)
{
    // A source that strays outside [0, 1) still yields one of the choices.
    const double index = std::floor(choices * random.Next());
    return static_cast<char>(first + std::clamp(static_cast<int>(index), 0, choices - 1));
}

char DigitDraw(RandomSource &random)
{
    return Draw(random, '0', 10);
}

char LetterDraw(RandomSource &random)
{
    return Draw(random, 'a', 26);
}

std::string Draws(RandomSource &random, char (*draw)(RandomSource &), int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out.push_back(draw(random));
    return out;
}

} // namespace

std::uint64_t SeedSequence::Next(std::uint64_t ticks)
{
    m_last = (m_used && ticks <= m_last) ? m_last + 1 : ticks;
    m_used = true;
    return Scramble(m_last);
}

std::string RandomDigits(RandomSource &random, SeedSequence &seeds, std::uint64_t ticks)
{
    random.Reseed(seeds.Next(ticks));
    return Draws(random, DigitDraw, kDraws);
}

std::string RandomLetters(RandomSource &random, SeedSequence &seeds, std::uint64_t ticks)
{
    random.Reseed(seeds.Next(ticks));
    return Draws(random, LetterDraw, kDraws);
}

std::string RandomMixed(RandomSource &random, SeedSequence &seeds, std::uint64_t ticks)
{
    random.Reseed(seeds.Next(ticks));
    const std::string digits = Draws(random, DigitDraw, kDraws / 2);
    return Draws(random, LetterDraw, kDraws / 2) + digits;
}

} // namespace core
