// The scene in which the drawing tests paint a box's rows: black on white, nothing selected, no
// caret, rows from the top, so that Qt's own drawing of the same text can be laid beside it.
#pragma once

#include "platform/DocumentTextBox.h"
#include "platform/FontAdvances.h"
#include "platform/TextViewPainter.h"

inline platform::TextViewScene PlainScene(const platform::DocumentTextBox &box,
                                          const platform::FontAdvances &advances,
                                          const QFont &font,
                                          double left)
{
    return {.document = box.Document(),
            .layout = box.Layout(),
            .font = advances,
            .textFont = font,
            .back = Qt::white,
            .fore = Qt::black,
            .selectionBack = Qt::blue,
            .selectionFore = Qt::white,
            .rowHeight = static_cast<int>(advances.lineHeight),
            .left = left,
            .caret = std::nullopt};
}
