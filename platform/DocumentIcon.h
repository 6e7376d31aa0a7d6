// The document windows' icon: a ruled white sheet with a curled lower corner, headed by the
// word NOTE in red capitals, drawn at 32 x 32 and 16 x 16 in the sixteen standard colours.
#pragma once

#include <QIcon>
#include <QImage>
#include <QRgb>
#include <array>

namespace platform {

// Black, maroon, green, olive, navy, purple, teal, silver, grey, red, lime, yellow, blue,
// fuchsia, aqua, white: every opaque pixel of an icon is one of these.
const std::array<QRgb, 16> &IconPalette();

// An icon of the 32 x 32 and 16 x 16 images that draw makes.
QIcon IconOfBothSizes(QImage (*draw)(int size));

// size is 32 or 16; the sheet's surroundings are transparent.
QImage DocumentIconImage(int size);
QIcon DocumentIcon();

} // namespace platform
