// The text transformations of the Tools menu and the command that applies one to the selection.
#pragma once

#include "core/EditBuffer.h"
#include "core/TextFormat.h"

#include <functional>
#include <string>
#include <string_view>

namespace core {

// Every character equal to target is replaced; a target that is not exactly one character
// matches nothing, so the text comes back unchanged.
std::string
ReplaceCharacter(std::string_view text, std::string_view target, std::string_view replacement);
// Removes only A-Z and a-z; accented letters stay.
std::string RemoveLetters(std::string_view text);
// Removes only 0-9; superscripts and fractions stay.
std::string RemoveNumbers(std::string_view text);
// CR LF comes out as LF CR.
std::string ReverseText(std::string_view text);

// The same for a text of the encoding: in UTF-8 a character is a code point, so Reverse Text
// reverses code points (never their bytes), and Upper and Lower Case use Unicode simple case
// mapping; in Windows-1252 they are the ones above and the code page's case tables.
std::string ReverseTextOf(std::string_view text, TextEncoding encoding);
std::string UpperCaseOf(std::string_view text, TextEncoding encoding);
std::string LowerCaseOf(std::string_view text, TextEncoding encoding);

using Transform = std::function<std::string(std::string_view)>;

// Replaces the selection of the active document by its transform; the caret ends after the new
// text, nothing selected. nullptr (no active document) does nothing.
void TransformSelection(EditBuffer *activeDocument, const Transform &transform);

} // namespace core
