// The text transformations of the Tools menu and the command that applies one to the selection.
#pragma once

#include "core/EditBuffer.h"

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

using Transform = std::function<std::string(std::string_view)>;

// Replaces the selection of the active document by its transform; the caret ends after the new
// text, nothing selected. nullptr (no active document) does nothing.
void TransformSelection(EditBuffer *activeDocument, const Transform &transform);

} // namespace core
