// The line starts of a whole text: a large one is cut into parts, each scanned on a thread of
// its own with the bytes around it for context.
#include "core/LineStarts.h"

#include "core/Parallel.h"

#include <algorithm>
#include <thread>

namespace core {

PackedPositions LineStartsOf(std::string_view text)
{
    // Twice the threads of other jobs: the scan reads the text and writes two bytes a line, so
    // its threads meet few fresh pages (1 GB: 60-70 ms in eight parts, 110-125 ms in four).
    // The thread count is read from the system's files: only a large text asks it.
    std::size_t parts = 1;
    if (IsLargeJob(text.size())) {
        const std::size_t most = std::max<std::size_t>(
            MostParts(),
            std::min<std::size_t>(2 * MostParts(), std::thread::hardware_concurrency()));
        parts = PartsFor(text.size(), most);
    }
    std::vector<PackedPositions::Blocks> found(parts);
    RunParts(parts, [&](std::size_t k) {
        const std::size_t from = text.size() * k / parts;
        const std::size_t to = text.size() * (k + 1) / parts;
        const int before = from == 0 ? -1 : static_cast<unsigned char>(text[from - 1]);
        const int after = to == text.size() ? -1 : static_cast<unsigned char>(text[to]);
        PackedPositions::Builder starts;
        if (k == 0)
            starts.Add(0);
        // A start at the cut belongs to the part before it.
        ForEachLineStart(before, text.substr(from, to - from), after, [&](std::size_t offset) {
            if (offset > 0 || k == 0)
                starts.Add(static_cast<std::uint32_t>(from + offset));
        });
        found[k] = starts.Finish();
    });
    return PackedPositions::Join(std::move(found));
}

} // namespace core
