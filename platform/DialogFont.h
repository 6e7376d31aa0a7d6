// The font of the program's own controls: the tool dialogs, the HTML toolbar and the status bar.
#pragma once

#include <QFont>

namespace platform {

// MS Sans Serif 8, for which the sizes in twips were made; where it is missing, a font of Arial's
// metrics, so that the captions stay inside their controls.
QFont DialogFont();

} // namespace platform
