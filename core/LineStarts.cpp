// The line starts of a whole text, in one vector.
#include "core/LineStarts.h"

namespace core {

std::vector<std::uint32_t> LineStartsOf(std::string_view text)
{
    std::vector<std::uint32_t> starts;
    // Room for short lines: capacity never written is never touched, so it costs no memory.
    starts.reserve(text.size() / 16 + 16);
    starts.push_back(0);
    ForEachLineStart(-1, text, -1, [&](std::size_t offset) {
        starts.push_back(static_cast<std::uint32_t>(offset));
    });
    return starts;
}

} // namespace core
