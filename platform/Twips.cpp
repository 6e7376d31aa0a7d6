// Twips at the primary screen's logical DPI; 96 DPI when there is no screen.
#include "platform/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace platform {

namespace {
// Kept as a double so that the multiplication and division in Convert keep the fraction until the
// final rounding.
constexpr double TwipsPerInch = 1440.0;

// Rounds to the nearest pixel, halves away from zero: at 96 DPI 15 twips give 1, 8 give 0.53 and
// so 1, 7 give 0.
int Convert(int twips, double dotsPerInch)
{
    return static_cast<int>(std::lround(twips * dotsPerInch / TwipsPerInch));
}

double DotsPerInchX()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}

double DotsPerInchY()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}
} // namespace

int TwipsToPixelsX(int twips)
{
    return Convert(twips, DotsPerInchX());
}

int TwipsToPixelsY(int twips)
{
    return Convert(twips, DotsPerInchY());
}

QPoint TwipsToPixels(QPoint twips)
{
    return {TwipsToPixelsX(twips.x()), TwipsToPixelsY(twips.y())};
}

QSize TwipsToPixels(QSize twips)
{
    return {TwipsToPixelsX(twips.width()), TwipsToPixelsY(twips.height())};
}

QRect TwipsToPixels(QRect twips)
{
    // Corner and size are rounded separately: at 96 DPI, left 8 and width 8 become 1 and 1.
    return {TwipsToPixels(twips.topLeft()), TwipsToPixels(twips.size())};
}

} // namespace platform
