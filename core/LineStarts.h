// Where lines start: after CR LF (one break), a lone CR or a lone LF. A position p > 0 starts a
// line when the byte before it is LF, or CR not followed by LF.
#pragma once

#include "core/ByteCensus.h"
#include "core/PackedPositions.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace core {

// Calls emit(offset) for every line start among the positions of text, as it stands between the
// byte before (or -1 at the start of the document) and the byte after (-1 at its end): offset 0
// is the position of text's first byte, text.size() the position after its last. Returns the
// number of starts. Eight bytes at a time: a 50 MB file takes a few milliseconds.
template<typename Emit>
std::size_t ForEachLineStart(int before, std::string_view text, int after, Emit emit)
{
    std::size_t count = 0;
    const int first = text.empty() ? after : static_cast<unsigned char>(text[0]);
    if (before == '\n' || (before == '\r' && first != '\n')) {
        emit(std::size_t{0});
        ++count;
    }
    const char *data = text.data();
    const std::size_t size = text.size();
    const auto atBreak = [&](std::size_t i) {
        if (data[i] == '\r') {
            const int next = i + 1 < size ? static_cast<unsigned char>(data[i + 1]) : after;
            if (next == '\n')
                return;
        }
        emit(i + 1);
        ++count;
    };
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i, sizeof word);
        for (std::uint64_t found = bytes8::Breaks(word); found != 0;) {
            if constexpr (std::endian::native == std::endian::little) {
                atBreak(i + static_cast<std::size_t>(std::countr_zero(found)) / 8);
                found &= found - 1;
            } else {
                const int bit = std::countl_zero(found);
                atBreak(i + static_cast<std::size_t>(bit) / 8);
                found &= ~(std::uint64_t{1} << (63 - bit));
            }
        }
    }
    for (; i < size; ++i) {
        if (data[i] == '\n' || data[i] == '\r')
            atBreak(i);
    }
    return count;
}

// A whole text's line starts, the first (0) included, and its census: both found in one pass, a
// large text in parts side by side.
struct TextLines
{
    PackedPositions starts;
    ByteCensus census;
};
TextLines LinesOf(std::string_view text);

// The pass of LinesOf taken as the text arrives: each of parts consecutive parts of the text is
// fed stretch after stretch, on a thread of its own. A read so scans each stretch as soon as it
// is in, while the rest is still being read, instead of passing over the whole text afterwards.
class LineScan
{
public:
    // Parts of the same size of a text of size bytes, as LinesOf cuts them.
    LineScan(std::size_t size, std::size_t parts);
    std::size_t Parts() const { return m_parts.size(); }
    std::size_t PartStart(std::size_t k) const { return m_size * k / m_parts.size(); }
    // Scans part k on to to, from where its last call stopped (or its start); text holds the
    // whole text's place. Reads no byte at or after to: the byte before it, whose break may
    // depend on the next one, waits for the next call, or for Finish.
    void ScanTo(std::size_t k, std::string_view text, std::size_t to);
    // Once every part is scanned to its end, with text whole: its lines.
    TextLines Finish(std::string_view text) &&;

private:
    struct Part
    {
        PackedPositions::Builder starts;
        ByteCensus census;
        std::size_t scanned = 0; // where the next stretch's scan begins
    };
    std::size_t m_size;
    std::vector<Part> m_parts;
};

namespace detail {
// The pass of LinesOf over text[from, to) where vector instructions are missing: adds the starts
// in (from, to] to starts (a start at a cut belongs to the part before it) and returns the census
// of those bytes. Tests compare it with the vector pass.
ByteCensus ScanLinesScalar(std::string_view text,
                           std::size_t from,
                           std::size_t to,
                           PackedPositions::Builder &starts);
ByteCensus ScanLines(std::string_view text,
                     std::size_t from,
                     std::size_t to,
                     PackedPositions::Builder &starts);
} // namespace detail

} // namespace core
