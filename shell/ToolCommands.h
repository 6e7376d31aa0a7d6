// The Tools menu commands that act on the active document directly: Manipulation and Insert
// Time/Date.
#pragma once

#include "core/Transforms.h"

#include <array>

namespace documents {
class Workspace;
}
namespace platform {
class WindowSystem;
}

namespace shell {

class MenuBar;

// A transform of a text in the document's encoding.
using EncodedTransform = std::string (*)(std::string_view, core::TextEncoding);

struct ManipulationItem
{
    const char *name; // the menu item's objectName
    EncodedTransform transform;
};

// In menu order.
const std::array<ManipulationItem, 5> &ManipulationItems();

// Without the memory for the new text, says so and leaves the document as it was.
void Manipulate(documents::Workspace &workspace, EncodedTransform transform);

// Captions of mnuDate1 to mnuDate5, once at load: each the stamp it inserts, from a clock reading
// of its own.
void SetTimeDateCaptions(MenuBar &menus, platform::WindowSystem &system);
// Inserts stamp n (1 to 5) of this moment, not the caption's.
void InsertTimeDate(documents::Workspace &workspace, int n);

} // namespace shell
