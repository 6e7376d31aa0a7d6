// Uniform doubles in [0, 1) from the top 53 bits of each 64-bit draw.
#include "core/StandardRandomSource.h"

namespace core {

double StandardRandomSource::Next()
{
    return static_cast<double>(m_engine() >> 11) * 0x1.0p-53;
}

} // namespace core
