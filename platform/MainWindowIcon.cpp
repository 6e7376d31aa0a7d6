// Pixel-exact drawing without antialiasing, so that every pixel keeps a palette colour.
#include "platform/MainWindowIcon.h"

#include "platform/DocumentIcon.h"

#include <QPainter>

namespace platform {

namespace {
enum PaletteIndex {
    Black = 0,
    Maroon = 1,
    Navy = 4,
    Silver = 7,
    Gray = 8,
    Red = 9,
    Blue = 12,
    White = 15,
};

QColor Colour(PaletteIndex index)
{
    return QColor::fromRgb(IconPalette()[index]);
}

// The measures of one drawing, in pixels; the 16 x 16 image is not a scaled copy, so that its
// rulings and rings stay one pixel wide and apart.
struct NotepadLayout
{
    int size;
    QRect pages;   // the top sheet, outline included
    int shadow;    // how far the sheets below show at the right and bottom
    int ruleStart; // first ruling, from the top of the sheet
    int ruleStep;  // distance between rulings
    QRect cover;   // the folded-back cover above the binding
    int check;     // side of one square of the cover's chequer
    int ringTop;   // the rings of the spiral binding
    int ringHeight;
    int ringStep;
};

NotepadLayout LayoutFor(int size)
{
    if (size >= 32)
        return {32, QRect(4, 8, 22, 22), 2, 4, 3, QRect(6, 1, 22, 6), 2, 6, 4, 3};
    return {16, QRect(2, 5, 11, 10), 1, 3, 2, QRect(3, 0, 12, 4), 1, 3, 3, 2};
}

// Every part is a filled rectangle of whole pixels, so the drawing stays exact at any whole scale
// and the same strokes make a scalable picture.
void Fill(QPainter &painter, const QRect &area, PaletteIndex colour)
{
    painter.fillRect(area, Colour(colour));
}

void Outline(QPainter &painter, const QRect &area, PaletteIndex colour)
{
    Fill(painter, QRect(area.left(), area.top(), area.width(), 1), colour);
    Fill(painter, QRect(area.left(), area.bottom(), area.width(), 1), colour);
    Fill(painter, QRect(area.left(), area.top(), 1, area.height()), colour);
    Fill(painter, QRect(area.right(), area.top(), 1, area.height()), colour);
}

void DrawPages(QPainter &painter, const NotepadLayout &layout)
{
    const QRect sheet = layout.pages;
    // The sheets underneath, offset to the lower right.
    Fill(painter, sheet.translated(layout.shadow, layout.shadow), Gray);
    Fill(painter, sheet, White);
    Outline(painter, sheet, Black);
    const int ruleLength = sheet.width() - 4;
    for (int y = sheet.top() + layout.ruleStart; y < sheet.bottom() - 1; y += layout.ruleStep)
        Fill(painter, QRect(sheet.left() + 2, y, ruleLength, 1), Blue);
    // A red margin rule, as on a real pad, in the larger drawing only.
    if (layout.size >= 32) {
        const int top = sheet.top() + 2;
        Fill(painter, QRect(sheet.left() + 5, top, 1, sheet.bottom() - top), Red);
    }
}

void DrawCover(QPainter &painter, const NotepadLayout &layout)
{
    const QRect cover = layout.cover;
    const int step = layout.check;
    for (int y = cover.top(); y <= cover.bottom(); y += step) {
        for (int x = cover.left(); x <= cover.right(); x += step) {
            const bool light = ((x - cover.left()) / step + (y - cover.top()) / step) % 2;
            Fill(painter, QRect(x, y, step, step) & cover, light ? Red : Maroon);
        }
    }
    Outline(painter, cover, Black);
}

void DrawSpiral(QPainter &painter, const NotepadLayout &layout)
{
    const QRect sheet = layout.pages;
    for (int x = sheet.left() + 2; x < sheet.right() - 1; x += layout.ringStep) {
        Fill(painter, QRect(x, layout.ringTop, 1, layout.ringHeight), Silver);
        Fill(painter, QRect(x + 1, layout.ringTop, 1, layout.ringHeight), Navy);
    }
}
} // namespace

int MainWindowIconDrawingSize(int size)
{
    return LayoutFor(size).size;
}

void PaintMainWindowIcon(QPainter &painter, int size)
{
    const NotepadLayout layout = LayoutFor(size);
    DrawPages(painter, layout);
    DrawCover(painter, layout);
    DrawSpiral(painter, layout);
}

QImage MainWindowIconImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const int drawing = MainWindowIconDrawingSize(size);
    // A whole scale keeps every pixel a palette colour; 24 and 48 blend the edges they split.
    painter.setRenderHint(QPainter::Antialiasing, size % drawing != 0);
    painter.scale(double(size) / drawing, double(size) / drawing);
    PaintMainWindowIcon(painter, size);
    return image;
}

QIcon MainWindowIcon()
{
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(MainWindowIconImage(32)));
    icon.addPixmap(QPixmap::fromImage(MainWindowIconImage(16)));
    return icon;
}

} // namespace platform
