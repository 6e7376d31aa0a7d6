// Deterministic prose: a small linear congruential generator picks the characters.
#include "LargeTexts.h"

#include <cstdint>

namespace bench {

std::string ProseWithout(std::size_t size, std::size_t lineLength)
{
    static constexpr char kLetters[] = "bcdefghijklmnopqrstuvwxy";
    static constexpr char kAccented[] = "\xE9\xE8\xFC\xF6\xDF\xC9";
    std::string text(size, ' ');
    std::uint32_t state = 12345;
    std::size_t column = 0;
    for (std::size_t i = 0; i < size; ++i, ++column) {
        state = state * 1664525u + 1013904223u;
        const std::uint32_t pick = state >> 8;
        if (column >= lineLength && i + 1 < size) {
            text[i] = '\r';
            text[++i] = '\n';
            column = 0;
        } else if (pick % 6 == 0) {
            text[i] = ' ';
        } else if (pick % 100 == 1) {
            text[i] = kAccented[(pick >> 8) % (sizeof kAccented - 1)];
        } else {
            text[i] = kLetters[(pick >> 8) % (sizeof kLetters - 1)];
        }
    }
    return text;
}

std::string ProseWithLetterA(std::size_t size, std::size_t count)
{
    std::string text = ProseWithout(size);
    const std::size_t step = size / count;
    for (std::size_t k = 0; k < count; ++k)
        text[k * step + step / 2] = k % 2 == 0 ? 'a' : 'A';
    return text;
}

std::string DataUri(std::size_t size)
{
    static constexpr char kBase64[]
        = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text = "data:image/png;base64,";
    std::uint32_t state = 12345;
    while (text.size() < size) {
        state = state * 1664525u + 1013904223u;
        text += kBase64[(state >> 8) % 64];
    }
    text.resize(size);
    return text;
}

} // namespace bench
