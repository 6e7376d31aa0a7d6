// The eighteen buttons of the HTML toolbar and what each puts in place of the selection.
#pragma once

#include "core/EditBuffer.h"
#include "core/Focusable.h"

#include <span>
#include <string_view>

namespace core {

struct TagSnippet
{
    std::string_view Button; // the button's name, also its objectName
    std::string_view Caption;
    std::string_view Opening;
    std::string_view Closing; // may be empty
    bool KeepsSelection;      // false: the selection is replaced by the tags alone
    // Place on the toolbar strip, in twips; every button is 255 twips high.
    int Left;
    int Top;
    int Width;
};

// In toolbar order, from cmdHTML to cmdImage.
std::span<const TagSnippet> TagSnippets();

// The click of a toolbar button: nothing when fewer than two windows are open or there is no
// active document; otherwise the snippet replaces the selection (wrapping it when the snippet
// keeps it), the caret ends after the inserted text, and the document's box, activeView (when
// there is one), gets the focus back.
void InsertTagSnippet(const TagSnippet &snippet,
                      int openWindowCount,
                      EditBuffer *activeDocument,
                      Focusable *activeView);

} // namespace core
