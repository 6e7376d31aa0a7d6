// The column is counted over the document's two pieces in place: nothing is copied and the gap
// does not move.
#include "core/Columns.h"

#include "core/Utf8.h"

#include <algorithm>
#include <string_view>

namespace core {

namespace {

// The characters of a run without tabs: in a UTF-8 document each code point is one, however
// many bytes it takes.
std::size_t Characters(std::string_view run, bool utf8)
{
    return utf8 ? CountCodePoints(run) : run.size();
}

// The column after text, starting at column (0-based); jumps from tab to tab.
std::size_t Advance(std::size_t column, std::string_view text, bool utf8)
{
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t tab = text.find('\t', at);
        if (tab == std::string_view::npos)
            return column + Characters(text.substr(at), utf8);
        column += Characters(text.substr(at, tab - at), utf8);
        column = (column / TabColumns + 1) * TabColumns;
        at = tab + 1;
    }
    return column;
}

} // namespace

LineColumn LineColumnOf(const TextDocument &document, std::size_t position)
{
    position = std::min(position, document.Length());
    const std::size_t line = document.LineOf(position);
    const std::size_t start = document.LineStart(line);
    const auto [before, after] = document.Pieces();
    const bool utf8 = document.Encoding() == TextEncoding::Utf8;
    std::size_t column = 0;
    // [start, position) split between the piece before the gap and the one after it.
    if (start < before.size())
        column = Advance(
            column, before.substr(start, std::min(position, before.size()) - start), utf8);
    if (position > before.size()) {
        const std::size_t from = std::max(start, before.size()) - before.size();
        column = Advance(column, after.substr(from, position - before.size() - from), utf8);
    }
    return LineColumn{line + 1, column + 1};
}

} // namespace core
