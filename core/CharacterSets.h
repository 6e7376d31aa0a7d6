// The two fixed lists of the Insert Character dialog, as one-character Windows-1252 texts in the
// order the lists show them (unsorted; an entry that appears twice is two items).
#pragma once

#include <span>
#include <string_view>

namespace core {

// 134 entries: a group per letter A to Z (no lower-case w), then the digits 1 to 9 and 0.
std::span<const std::string_view> LetterCharacters();
// 79 entries: a no-break space first, ASCII punctuation, typographic marks, Latin-1 symbols.
std::span<const std::string_view> SymbolCharacters();

} // namespace core
