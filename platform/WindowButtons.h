// A window whose title bar carries only its caption, on window managers that draw title bars.
#pragma once

class QWidget;

namespace platform {

// Asks the window manager to offer moving the window and nothing else: no resizing, minimising,
// maximising or closing, and a border and title bar with no buttons. Acts on a window whose native
// window exists, on X11; elsewhere (the offscreen platform) it does nothing. Qt writes these hints
// anew whenever it creates the native window, so call it again after each: on every show, and
// once more after it, since a change of flags makes Qt recreate the window while showing it.
void RemoveWindowButtons(QWidget &window);

} // namespace platform
