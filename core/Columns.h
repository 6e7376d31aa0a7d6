// Where a position stands in its line as the user counts it: tab stops and the caret's line and
// column, for the status bar and the view alike.
#pragma once

#include "core/TextDocument.h"

#include <cstddef>

namespace core {

// Tab stops every eight columns.
constexpr std::size_t TabColumns = 8;

// 1-based: the first character of the first line is Ln 1, Col 1.
struct LineColumn
{
    std::size_t line = 1;
    std::size_t column = 1;
    friend bool operator==(const LineColumn &, const LineColumn &) = default;
};

// Counts from the start of position's line only, so it costs the length of that part of the
// line and nothing of the rest of the text. A tab moves to the next stop; every other character
// is one column.
LineColumn LineColumnOf(const TextDocument &document, std::size_t position);

} // namespace core
