// Finding line breaks fast: a 50 MB file is scanned as words, not bytes.
#include "core/LineStarts.h"

namespace core {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighs = 0x8080808080808080ull;

constexpr std::uint64_t ZeroBytes(std::uint64_t word)
{
    return (word - kOnes) & ~word & kHighs;
}

} // namespace

std::size_t FindLineBreakByte(std::string_view text, std::size_t from)
{
    const char *data = text.data();
    const std::size_t size = text.size();
    std::size_t i = from;
    while (i + 8 <= size) {
        std::uint64_t word;
        std::memcpy(&word, data + i, sizeof word);
        if ((ZeroBytes(word ^ (kOnes * '\n')) | ZeroBytes(word ^ (kOnes * '\r'))) != 0)
            break;
        i += 8;
    }
    for (; i < size; ++i) {
        if (data[i] == '\n' || data[i] == '\r')
            return i;
    }
    return size;
}

std::vector<std::uint32_t> LineStartsOf(std::string_view text)
{
    std::vector<std::uint32_t> starts;
    starts.reserve(text.size() / 64 + 16);
    starts.push_back(0);
    ForEachLineStart(-1, text, -1, [&](std::size_t offset) {
        starts.push_back(static_cast<std::uint32_t>(offset));
    });
    return starts;
}

} // namespace core
