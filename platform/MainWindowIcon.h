// The main window's icon, drawn in code: a spiral-bound notepad with ruled white pages and its red
// chequered cover folded back over the top, at 32 x 32 and 16 x 16 in the 16-colour palette.
#pragma once

#include <QIcon>
#include <QImage>

namespace platform {

// size is 32 or 16; every pixel is either transparent or one of IconPalette() (DocumentIcon.h).
QImage MainWindowIconImage(int size);
QIcon MainWindowIcon();

} // namespace platform
