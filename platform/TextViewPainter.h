// Paints the rows of the document view that an area of the viewport shows: background,
// selection, glyphs where the wrap layout puts them, visible boxes for control characters, and
// the caret.
#pragma once

#include "core/TextDocument.h"
#include "core/WrapLayout.h"
#include "platform/FontAdvances.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <cstddef>
#include <optional>

class QPainter;
class QRect;

namespace platform {

struct TextViewScene
{
    const core::TextDocument &document;
    const core::WrapLayout &layout;
    const FontAdvances &font;
    QColor back;
    QColor fore;
    QColor selectionBack;
    QColor selectionFore;
    std::size_t topRow = 0;
    int rowHeight = 1;
    double left = 0; // where x = 0 of the layout stands
    std::size_t selectionStart = 0;
    std::size_t selectionEnd = 0;
    std::optional<QRectF> caret;
};

// x of the layout (1/64 px) in viewport pixels.
double ViewX(const TextViewScene &scene, std::int64_t x);

void PaintRows(QPainter &painter, const QRect &area, const TextViewScene &scene);

// What an input method is composing, over the text at the caret and underlined, until it is
// committed; the caret stands after it.
void PaintPreedit(QPainter &painter,
                  const TextViewScene &scene,
                  const QString &text,
                  const QFont &font);

} // namespace platform
