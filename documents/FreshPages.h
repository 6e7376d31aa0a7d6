// Faulting in a large block of fresh memory before it is written, side by side and in the
// cheaper of the two page sizes.
#pragma once

#include <cstddef>

namespace documents {

// Faults the pages of [data, data + size) in over parts threads (none below two): the kernel's
// zeroing of fresh pages, most of the cost of a large read into new memory, then runs side by
// side instead of on the one thread that writes the block first. Only advice: where the system
// refuses, the first writes fault the pages in as before.
void FaultInSideBySide(char *data, std::size_t size, std::size_t parts);

} // namespace documents
