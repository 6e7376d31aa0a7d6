// Large documents for the engine's benchmarks, made the same way on every run.
#pragma once

#include <cstddef>
#include <string>

namespace bench {

constexpr std::size_t kFiftyMegabytes = 50u * 1000u * 1000u;

// Lines of lower-case words (no a, A or z), CR LF line breaks after lineLength characters (70
// unless told), about one character in a hundred accented. A lineLength of size or more makes one
// line.
std::string ProseWithout(std::size_t size, std::size_t lineLength = 70);

// Prose with count occurrences of the letter a, half of them upper case, spread evenly.
std::string ProseWithLetterA(std::size_t size, std::size_t count);

// A data: URI of base64, size bytes on one line without a blank, as minified pages embed images.
std::string DataUri(std::size_t size);

// UTF-8 lines of mixed text, LF line breaks after about lineBytes bytes (48 unless told: 50 MB
// make 1,000,000 lines; size or more makes one line). About 40 % of the characters are not
// ASCII: Latin letters with accents, Greek, Cyrillic, CJK, letters with combining marks, emoji
// (some as sequences). None of them is z, Z, ζ, Ζ, ω or Ω, which the benchmarks look for. The
// text ends on a code point boundary, within a few bytes of size.
std::string MixedUtf8(std::size_t size, std::size_t lineBytes = 48);

} // namespace bench
