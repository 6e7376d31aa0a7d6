// The character and word counts of the Word/Character Count dialog.
#pragma once

#include "core/TextFormat.h"

#include <cstdint>
#include <string_view>

namespace core {

// A line break counts 2 (CR LF; an LF alone 1). In UTF-8 a character is a code point; the
// one-argument forms take Windows-1252, one byte one character.
std::int64_t CountCharacters(std::string_view text);
std::int64_t CountCharacters(std::string_view text, TextEncoding encoding);
// The estimate length / 4, rounded half to even: 2 characters give 0 words, 6 give 2, 10 give 2.
// Wide enough for any text, so long texts get their true estimate instead of a wrapped one.
std::int64_t CountWords(std::string_view text);
std::int64_t CountWords(std::string_view text, TextEncoding encoding);

} // namespace core
