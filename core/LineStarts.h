// Where lines start: after CR LF (one break), a lone CR or a lone LF. A position p > 0 starts a
// line when the byte before it is LF, or CR not followed by LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace core {

// Index of the first CR or LF at or after from in text, or text.size(). Eight bytes at a time.
std::size_t FindLineBreakByte(std::string_view text, std::size_t from);

// Calls emit(offset) for every line start among the positions of text, as it stands between the
// byte before (or -1 at the start of the document) and the byte after (-1 at its end): offset 0
// is the position of text's first byte, text.size() the position after its last. Returns the
// number of starts.
template<typename Emit>
std::size_t ForEachLineStart(int before, std::string_view text, int after, Emit emit)
{
    std::size_t count = 0;
    const int first = text.empty() ? after : static_cast<unsigned char>(text[0]);
    if (before == '\n' || (before == '\r' && first != '\n')) {
        emit(std::size_t{0});
        ++count;
    }
    for (std::size_t i = FindLineBreakByte(text, 0); i < text.size();
         i = FindLineBreakByte(text, i + 1)) {
        if (text[i] == '\r') {
            const int next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : after;
            if (next == '\n')
                continue;
        }
        emit(i + 1);
        ++count;
    }
    return count;
}

// The line starts of a whole text, the first (0) included.
std::vector<std::uint32_t> LineStartsOf(std::string_view text);

} // namespace core
