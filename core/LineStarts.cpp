// The line starts of a whole text: a large one is cut into parts, each scanned on a thread of
// its own with the bytes around it for context.
#include "core/LineStarts.h"

#include "core/Parallel.h"

namespace core {

PositionIndex::Entries LineStartsOf(std::string_view text)
{
    const std::size_t parts = PartsFor(text.size());
    std::vector<PositionIndex::Entries> found(parts);
    RunParts(parts, [&](std::size_t k) {
        const std::size_t from = text.size() * k / parts;
        const std::size_t to = text.size() * (k + 1) / parts;
        const int before = from == 0 ? -1 : static_cast<unsigned char>(text[from - 1]);
        const int after = to == text.size() ? -1 : static_cast<unsigned char>(text[to]);
        PositionIndex::Entries starts;
        // Room for short lines: capacity never written is never touched, so it costs nothing.
        // The first part has room for all, so the others join it without a copy of it.
        starts.reserve((k == 0 ? text.size() : to - from) / 16 + 16);
        if (k == 0)
            starts.push_back(0);
        // A start at the cut belongs to the part before it.
        ForEachLineStart(before, text.substr(from, to - from), after, [&](std::size_t offset) {
            if (offset > 0 || k == 0)
                starts.push_back(static_cast<std::uint32_t>(from + offset));
        });
        found[k].swap(starts);
    });
    PositionIndex::Entries starts = std::move(found[0]);
    std::size_t total = 0;
    for (const auto &part : found)
        total += part.size();
    starts.reserve(total);
    for (std::size_t k = 1; k < parts; ++k)
        starts.insert(starts.end(), found[k].begin(), found[k].end());
    return starts;
}

} // namespace core
