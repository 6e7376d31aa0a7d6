// The main window's icon, drawn in code: a spiral-bound notepad with ruled white pages and its red
// chequered cover folded back over the top, in the 16-colour palette. There are two drawings, of
// 16 and of 32 pixels; every other size is one of them scaled.
#pragma once

#include <QIcon>
#include <QImage>

class QPainter;

namespace platform {

// The drawing an icon of size pixels is scaled from: 16 below 32 pixels, 32 from there up.
int MainWindowIconDrawingSize(int size);
// Paints that drawing in its own pixels (0 .. MainWindowIconDrawingSize(size)), through whatever
// transform the painter has: the PNG files and the scalable picture share these strokes.
void PaintMainWindowIcon(QPainter &painter, int size);
// At 16, 32 and their whole multiples every pixel is either transparent or one of IconPalette()
// (DocumentIcon.h); other sizes blend the edges that fall inside a pixel.
QImage MainWindowIconImage(int size);
QIcon MainWindowIcon();

} // namespace platform
