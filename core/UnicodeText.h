// What the view needs to know of Unicode text beyond code points, from utf8proc's data: where
// grapheme clusters (a letter with its combining marks, an emoji sequence) begin, which
// characters make words, and how wide a character stands in East Asian terms.
#pragma once

#include <cstddef>
#include <string_view>

namespace core {

class TextDocument;

// Extended grapheme clusters over UTF-8 text; offsets are bytes on code point boundaries. The
// end of the cluster that begins at offset (offset < text.size(), else text.size()).
std::size_t NextGraphemeBoundary(std::string_view text, std::size_t offset);
// The start of the cluster that ends at offset (offset > 0, else 0). A cluster longer than
// kGraphemeLookBehind code points (no real text has one) is cut there.
std::size_t PreviousGraphemeBoundary(std::string_view text, std::size_t offset);
inline constexpr std::size_t kGraphemeLookBehind = 64;

// The same over a document, reading only the bytes around position: in a Windows-1252 document
// every character is a cluster of its own (CR LF one too, as the caret keys take it).
std::size_t NextCluster(const TextDocument &document, std::size_t position);
std::size_t PreviousCluster(const TextDocument &document, std::size_t position);

// Letters, marks, digits and connector punctuation (the underscore): the characters a
// double-click takes as one word with its neighbours of the same kind. Ideographs are letters
// too; the view may break them further (Qt's word boundaries know East Asian words).
bool IsWordCharacter(char32_t codePoint);

// The columns the character takes: 0 for combining marks and other zero-width characters, 2 for
// wide and full-width East Asian ones (and emoji), 1 otherwise; control characters count 1, as
// the view shows them in a box.
int CharacterColumns(char32_t codePoint);

} // namespace core
