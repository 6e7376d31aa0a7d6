// One reading of the clock, in the fixed forms the stamps are built from.
#pragma once

#include <cstdint>
#include <string>

namespace core {

struct ClockReading
{
    std::string Date; // "MM-DD-YYYY", leading zeros
    std::string Time; // "HH:MM:SS", 24-hour clock, leading zeros
    // A fine-grained tick count of the same moment, for seeding; only its changes matter.
    std::uint64_t Ticks = 0;
};

} // namespace core
