// Deterministic prose: a small linear congruential generator picks the characters.
#include "LargeTexts.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace bench {

// Builds the benchmark texts in memory from fixed seeds, so equal arguments give equal bytes.
// ProseWithout, DataUri and MixedUtf8 step the same 32-bit generator, whose product wraps as
// unsigned arithmetic does, and turn its upper bits into table indexes by remainder.
// ProseWithLetterA takes finished prose and overwrites single bytes, relying on the prose having
// no a or A of its own. Prose and data URI are exactly size bytes long; MixedUtf8 appends whole
// sequences and may pass size by up to ten bytes.
std::string ProseWithout(std::size_t size, std::size_t lineLength)
{
    static constexpr char kLetters[] = "bcdefghijklmnopqrstuvwxy";
    static constexpr char kAccented[] = "\xE9\xE8\xFC\xF6\xDF\xC9";
    std::string text(size, ' ');
    std::uint32_t state = 12345;
    std::size_t column = 0;
    for (std::size_t i = 0; i < size; ++i, ++column) {
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat in short cycles, the lowest simply alternating,
        // so eight are dropped before taking remainders.
        const std::uint32_t pick = state >> 8;
        // The break needs two bytes: where only the last one is left, it becomes an ordinary
        // character instead of half a break.
        if (column >= lineLength && i + 1 < size) {
            text[i] = '\r';
            text[++i] = '\n';
            column = 0;
        } else if (pick % 6 == 0) {
            text[i] = ' ';
        } else if (pick % 100 == 1) {
            // Multiples of 6 are even and numbers leaving 1 modulo 100 are odd, so the blank
            // branch takes none of these. The - 1 leaves out the terminating NUL.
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
    // count must not be zero. For 50,000,000 bytes and 1,000,000 letters the step is 50, and the
    // letters land at 25, 75, 125 and so on up to 49,999,975.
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
    // Matters only when size is below the 22 characters of the prefix, which is then cut;
    // otherwise the loop has stopped at exactly size.
    text.resize(size);
    return text;
}

std::string MixedUtf8(std::size_t size, std::size_t lineBytes)
{
    // Per hundred characters: 60 ASCII (letters and spaces), 12 accented Latin, 8 Greek, 8
    // Cyrillic, 8 CJK, 2 letters with a combining mark, 2 emoji.
    static constexpr std::array<std::string_view, 10> kLatin = {"\xC3\xA9",
                                                                "\xC3\xA0",
                                                                "\xC3\xBC",
                                                                "\xC3\xA7",
                                                                "\xC3\xB1",
                                                                "\xC3\x89",
                                                                "\xC3\xB6",
                                                                "\xC5\x82",
                                                                "\xC4\x8D",
                                                                "\xC3\x85"};
    // Adding ω or Ω here would break BM_ReplaceAllUtf8InDocument, which inserts 1,000,000 of them
    // itself and checks the resulting length.
    static constexpr std::array<std::string_view, 8> kGreek = {"\xCE\xB1",
                                                               "\xCE\xB2",
                                                               "\xCE\xB3",
                                                               "\xCE\xB4",
                                                               "\xCE\xBB",
                                                               "\xCF\x80",
                                                               "\xCE\xA3",
                                                               "\xCF\x82"};
    static constexpr std::array<std::string_view, 8> kCyrillic = {"\xD0\xB0",
                                                                  "\xD0\xB1",
                                                                  "\xD0\xB2",
                                                                  "\xD0\x96",
                                                                  "\xD0\xB8",
                                                                  "\xD1\x8F",
                                                                  "\xD0\x9F",
                                                                  "\xD1\x80"};
    static constexpr std::array<std::string_view, 6> kCjk = {"\xE6\x97\xA5",
                                                             "\xE6\x9C\xAC",
                                                             "\xE8\xAA\x9E",
                                                             "\xE4\xB8\xAD",
                                                             "\xE6\x96\x87",
                                                             "\xE3\x81\x82"};
    // Letter and mark are appended as one piece, so no line break comes between them.
    static constexpr std::array<std::string_view, 3> kCombining
        = {"e\xCC\x81", "a\xCC\x8A", "o\xCC\x88"};
    static constexpr std::array<std::string_view, 3> kEmoji
        = {"\xF0\x9F\x98\x80",
           "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD",
           "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB"};
    static constexpr char kLetters[] = "bcdefghijklmnopqrstuvwxyBCDEFGHIJKLMNOPQRSTUVWXY";
    std::string text;
    // The last piece starts at size - 1 at the latest and the longest has 11 bytes, so the text
    // never outgrows this reserve.
    text.reserve(size + 32);
    std::uint32_t state = 54321;
    std::size_t lineStart = 0;
    while (text.size() < size) {
        state = state * 1664525u + 1013904223u;
        const std::uint32_t pick = (state >> 8) % 100;
        const std::uint32_t which = state >> 20;
        // Checked between pieces, so lines can overrun: with lineBytes 48, an 11-byte piece begun
        // at 47 makes 58. The second condition leaves room for a piece after the break.
        if (text.size() - lineStart >= lineBytes && text.size() + 1 < size) {
            text += '\n';
            lineStart = text.size();
        } else if (pick < 10) {
            // The bounds are cumulative, each share being the distance from the one before: a pick
            // of 75 fails < 72, passes < 80 and takes a Greek letter.
            text += ' ';
        } else if (pick < 60) {
            text += kLetters[which % (sizeof kLetters - 1)];
        } else if (pick < 72) {
            text += kLatin[which % kLatin.size()];
        } else if (pick < 80) {
            text += kGreek[which % kGreek.size()];
        } else if (pick < 88) {
            text += kCyrillic[which % kCyrillic.size()];
        } else if (pick < 96) {
            text += kCjk[which % kCjk.size()];
        } else if (pick < 98) {
            text += kCombining[which % kCombining.size()];
        } else {
            text += kEmoji[which % kEmoji.size()];
        }
    }
    return text;
}

} // namespace bench
