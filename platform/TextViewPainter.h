// Paints the rows of the document view that an area of the viewport shows: background,
// selection, glyphs where the wrap layout puts them, boxes that show control characters' codes,
// an input method's composition, and the caret.
#pragma once

#include "core/TextDocument.h"
#include "core/WrapLayout.h"
#include "platform/FontAdvances.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <QTextLayout>
#include <cstddef>
#include <optional>

class QPainter;
class QRect;

namespace platform {

// What an input method is composing at the caret, not yet in the document, with the formats it
// asks for (underlines, highlight of the part being converted) and where its own caret stands.
struct Preedit
{
    QString text;
    QList<QTextLayout::FormatRange> formats;
    int cursor = -1; // in text; -1: the input method hides it
    bool IsEmpty() const { return text.isEmpty(); }
    friend bool operator==(const Preedit &, const Preedit &) = default;
};

// Whole pixels, so the text it pushes aside is drawn exactly as it was, one place further.
double PreeditWidth(const Preedit &preedit, const QFont &font);
// How far right of the composition's start its caret stands (its end when hidden).
double PreeditCaretX(const Preedit &preedit, const QFont &font);

struct TextViewScene
{
    const core::TextDocument &document;
    const core::WrapLayout &layout;
    const FontAdvances &font;
    QFont textFont; // for the rows Qt lays out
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
    // The text from preeditAt on in its row stands preeditWidth further right, to make room.
    std::size_t preeditAt = 0;
    std::size_t preeditRow = 0;
    double preeditWidth = 0;
};

// x of the layout (1/64 px) in viewport pixels.
double ViewX(const TextViewScene &scene, std::int64_t x);

void PaintRows(QPainter &painter, const QRect &area, const TextViewScene &scene);

// The composition in the room the rows left at the caret, in its formats (underlined as a
// whole when the input method gives none), with the input method's caret in it.
void PaintPreedit(QPainter &painter,
                  const TextViewScene &scene,
                  const Preedit &preedit,
                  const QFont &font);

} // namespace platform
