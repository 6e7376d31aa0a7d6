// Sizes and positions in twips (1440 to the inch), converted at the screen's logical DPI.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace platform {

int TwipsToPixelsX(int twips);
int TwipsToPixelsY(int twips);
QPoint TwipsToPixels(QPoint twips);
QSize TwipsToPixels(QSize twips);
QRect TwipsToPixels(QRect twips);

} // namespace platform
