// The colours of a box as Qt draws them: an RGB value as it is, a system colour from the palette,
// so the defaults follow the desktop's theme.
#pragma once

#include "core/DisplayAttributes.h"

#include <QColor>
#include <QPalette>

namespace platform {

// System colours use the indices of the classic desktop colour table (5 window background,
// 8 window text, 12 application workspace, 15 button face, ...); an unknown index gives the
// window background.
QColor ToQColor(core::Color color, const QPalette &palette);

} // namespace platform
