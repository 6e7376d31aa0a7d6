// Where words begin and end in the document view: for Ctrl+Left/Right, Ctrl+Backspace/Delete and
// double-clicks. A word is a run of letters, digits and underscores, a run of other visible
// characters, or a run of blanks; a line break is a piece of its own.
#pragma once

#include "core/TextDocument.h"

#include <cstddef>
#include <utility>

namespace platform {

// The start of the next word after position (Ctrl+Right), skipping the blanks after a word.
std::size_t NextWordStart(const core::TextDocument &document, std::size_t position);
// The start of the word before position (Ctrl+Left), skipping blanks before it.
std::size_t PreviousWordStart(const core::TextDocument &document, std::size_t position);
// The [start, end) of the piece that holds the character at position (a double-click).
std::pair<std::size_t, std::size_t> WordAt(const core::TextDocument &document,
                                           std::size_t position);

} // namespace platform
