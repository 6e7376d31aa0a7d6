// Glyphs are drawn as glyph runs at the positions the wrap layout computes, not through Qt's text
// layout: so a glyph stands exactly where the caret and the mouse find it, the soft hyphen shows
// at its advance, and no character is dropped or shaped away. A row of a UTF-8 document that
// holds a character only shaping shows right (a combining mark, right-to-left or joining
// letters, an emoji sequence) is the exception: Qt lays it out and draws it, with its
// right-to-left runs in their order, left to right as a whole; the caret and the mouse keep the
// layout's positions in the order of the characters.
#include "platform/TextViewPainter.h"

#include "core/Utf8.h"
#include "core/Windows1252.h"
#include "platform/QtText.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QTextCharFormat>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace platform {

namespace {

// The glyphs of one font in one colour.
struct GlyphList
{
    QList<quint32> glyphs;
    QList<QPointF> positions;
};

// What one row needs, kept between rows so a paint allocates once.
struct RowInk
{
    std::vector<std::int64_t> x;
    std::string scratch;
    std::vector<std::array<GlyphList, 2>> fonts{1}; // the view's font, then its fallbacks
    std::vector<QRectF> boxes[2];
    QList<quint32> codeGlyphs[2];
    QList<QPointF> codePositions[2];
};

using Entry = core::CodePointAdvances::Entry;

void DrawRun(QPainter &painter,
             const QRawFont &font,
             QList<quint32> &glyphs,
             QList<QPointF> &positions,
             QColor color)
{
    if (!glyphs.isEmpty()) {
        QGlyphRun run;
        run.setRawFont(font);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        painter.setPen(color);
        painter.drawGlyphRun(QPointF(0, 0), run);
    }
    glyphs.clear();
    positions.clear();
}

// A control character's code, two hex digits centred in its box.
void AddCode(const FontAdvances &font, char32_t code, QRectF box, RowInk &ink, int kind)
{
    const double left = box.center().x() - font.codeDigitAdvance;
    const double baseline = box.center().y() + font.codeAscent / 2 - 1;
    for (int digit = 0; digit < 2; ++digit) {
        const auto value = static_cast<std::size_t>(digit == 0 ? (code >> 4) & 0xF : code & 0xF);
        ink.codeGlyphs[kind].append(font.hexGlyphs[value]);
        ink.codePositions[kind].append(QPointF(left + digit * font.codeDigitAdvance, baseline));
    }
}

void DrawGlyphs(QPainter &painter, const FontAdvances &font, RowInk &ink, int kind, QColor color)
{
    for (std::size_t k = 0; k < ink.fonts.size(); ++k) {
        GlyphList &list = ink.fonts[k][static_cast<std::size_t>(kind)];
        const QRawFont &raw
            = k == 0 ? font.rawFont : font.codePoints->Font(static_cast<std::uint16_t>(k));
        DrawRun(painter, raw, list.glyphs, list.positions, color);
    }
    DrawRun(painter, font.codeFont, ink.codeGlyphs[kind], ink.codePositions[kind], color);
    if (!ink.boxes[kind].empty()) {
        painter.setPen(QPen(color, 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRects(ink.boxes[kind].data(), static_cast<int>(ink.boxes[kind].size()));
    }
    ink.boxes[kind].clear();
}

// One line of the composition, laid out by Qt with the input method's formats.
void LayOut(QTextLayout &layout, const Preedit &preedit)
{
    QList<QTextLayout::FormatRange> formats = preedit.formats;
    if (formats.isEmpty()) {
        QTextCharFormat underlined;
        underlined.setFontUnderline(true);
        formats.append({0, static_cast<int>(preedit.text.size()), underlined});
    }
    layout.setFormats(formats);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
}

// The character at bytes[i] of a row of a UTF-8 document: its entry, or nullptr for ASCII.
const Entry *EntryAt(const FontAdvances &font,
                     std::string_view bytes,
                     std::size_t i,
                     std::size_t &length,
                     char32_t &code)
{
    length = 1;
    code = static_cast<unsigned char>(bytes[i]);
    if (code < 0x80)
        return nullptr;
    const core::DecodedCodePoint decoded = core::DecodeUtf8(bytes, i);
    length = decoded.length;
    code = decoded.codePoint;
    return &font.codePoints->At(code);
}

bool NeedsShaping(const TextViewScene &scene, std::string_view bytes)
{
    if (scene.document.Encoding() != core::TextEncoding::Utf8)
        return false;
    char32_t code = 0;
    for (std::size_t i = 0, length = 1; i < bytes.size(); i += length) {
        const Entry *entry = EntryAt(scene.font, bytes, i, length, code);
        if (entry && (entry->flags & core::CodePointAdvances::kShaped) != 0)
            return true;
    }
    return false;
}

// A selected line break shows as a space's width of highlight after the row.
bool BreakSelected(const TextViewScene &scene, std::size_t row, std::size_t end)
{
    return scene.selectionEnd > end && scene.selectionStart <= end
           && scene.layout.EndsLogicalLine(row) && end < scene.document.Length();
}

// The row as Qt lays it out and draws it: shaped, right-to-left runs reversed, its selection
// highlighted where Qt puts the selected glyphs.
void PaintShapedRow(QPainter &painter,
                    const TextViewScene &scene,
                    std::size_t row,
                    double top,
                    std::string_view bytes)
{
    const std::size_t start = scene.layout.VisualLineStart(row);
    const QString text = ToQString(bytes, core::TextEncoding::Utf8);
    QTextLayout layout(text, scene.textFont);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(static_cast<double>(scene.layout.Metrics().tabInterval)
                              / core::WrapMetrics::kUnitsPerPixel);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    const std::size_t end = start + bytes.size();
    const std::size_t selStart = std::clamp(scene.selectionStart, start, end) - start;
    const std::size_t selEnd = std::clamp(scene.selectionEnd, start, end) - start;
    QList<QTextLayout::FormatRange> selections;
    if (selEnd > selStart) {
        QTextCharFormat selected;
        selected.setBackground(scene.selectionBack);
        selected.setForeground(scene.selectionFore);
        const auto units = [&](std::size_t offset) {
            return static_cast<int>(Utf16Length(bytes.substr(0, offset), core::TextEncoding::Utf8));
        };
        selections.append({units(selStart), units(selEnd) - units(selStart), selected});
    }
    if (BreakSelected(scene, row, end))
        painter.fillRect(QRectF(scene.left + line.naturalTextWidth(),
                                top,
                                scene.font.advances[' '],
                                scene.rowHeight),
                         scene.selectionBack);
    painter.setPen(scene.fore);
    layout.draw(&painter, QPointF(scene.left, top + scene.font.ascent - line.ascent()), selections);
}

void PaintRow(
    QPainter &painter, const TextViewScene &scene, std::size_t row, double top, RowInk &ink)
{
    const core::WrapLayout &layout = scene.layout;
    const std::size_t start = layout.VisualLineStart(row);
    const std::size_t end = layout.VisualLineEnd(row);
    const std::string_view bytes = scene.document.Piece(start, end - start, ink.scratch);
    if (NeedsShaping(scene, bytes)) {
        PaintShapedRow(painter, scene, row, top, bytes);
        return;
    }
    layout.Boundaries(row, ink.x);
    const bool utf8 = scene.document.Encoding() == core::TextEncoding::Utf8;

    // A composition in this row pushes what follows it to the right.
    const std::size_t pushedFrom = scene.preeditWidth > 0 && row == scene.preeditRow
                                       ? scene.preeditAt
                                       : std::numeric_limits<std::size_t>::max();
    const auto viewX = [&](std::size_t i) {
        return ViewX(scene, ink.x[i]) + (start + i >= pushedFrom ? scene.preeditWidth : 0);
    };

    const std::size_t selStart = std::clamp(scene.selectionStart, start, end);
    const std::size_t selEnd = std::clamp(scene.selectionEnd, start, end);
    if (selEnd > selStart || BreakSelected(scene, row, end)) {
        double right = viewX(selEnd - start);
        if (BreakSelected(scene, row, end))
            right += scene.font.advances[' '];
        painter.fillRect(
            QRectF(viewX(selStart - start), top, right - viewX(selStart - start), scene.rowHeight),
            scene.selectionBack);
    }

    const double baseline = top + scene.font.ascent;
    char32_t code = 0;
    for (std::size_t i = 0, length = 1; i < bytes.size(); i += length) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        const Entry *entry = utf8 ? EntryAt(scene.font, bytes, i, length, code) : nullptr;
        if (!entry && (byte == '\t' || byte == '\r' || byte == '\n'))
            continue;
        const auto kind = static_cast<std::size_t>(
            start + i >= scene.selectionStart && start + i < scene.selectionEnd ? 1 : 0);
        const double x = viewX(i);
        const bool box = entry ? entry->glyph == 0 && entry->advance > 0 : scene.font.IsBox(byte);
        if (box) {
            const double width = ViewX(scene, ink.x[i + length]) - ViewX(scene, ink.x[i]);
            ink.boxes[kind].emplace_back(x + 1, top + 2, width - 2, scene.rowHeight - 4);
            if (entry ? (entry->flags & core::CodePointAdvances::kShowsCode) != 0
                      : scene.font.showsCode[byte])
                AddCode(scene.font,
                        entry ? code : core::CodePointFromByte(static_cast<char>(byte)),
                        ink.boxes[kind].back(),
                        ink,
                        static_cast<int>(kind));
            continue;
        }
        const std::size_t font = entry ? entry->font : 0;
        if (font >= ink.fonts.size())
            ink.fonts.resize(font + 1);
        GlyphList &list = ink.fonts[font][kind];
        list.glyphs.append(entry ? entry->glyph : scene.font.glyphs[byte]);
        list.positions.append(QPointF(x, baseline));
    }
    DrawGlyphs(painter, scene.font, ink, 0, scene.fore);
    DrawGlyphs(painter, scene.font, ink, 1, scene.selectionFore);
}

} // namespace

double ViewX(const TextViewScene &scene, std::int64_t x)
{
    return scene.left + static_cast<double>(x) / core::WrapMetrics::kUnitsPerPixel;
}

void PaintRows(QPainter &painter, const QRect &area, const TextViewScene &scene)
{
    painter.fillRect(area, scene.back);
    const int height = std::max(1, scene.rowHeight);
    const std::size_t rows = scene.layout.VisualLineCount();
    const std::size_t first
        = scene.topRow + static_cast<std::size_t>(std::max(0, area.top()) / height);
    const std::size_t last
        = scene.topRow + static_cast<std::size_t>(std::max(0, area.bottom()) / height);
    RowInk ink;
    for (std::size_t row = first; row <= last && row < rows; ++row)
        PaintRow(painter, scene, row, static_cast<double>((row - scene.topRow) * height), ink);
    if (scene.caret)
        painter.fillRect(*scene.caret, scene.fore);
}

double PreeditWidth(const Preedit &preedit, const QFont &font)
{
    if (preedit.IsEmpty())
        return 0;
    QTextLayout layout(preedit.text, font);
    LayOut(layout, preedit);
    return std::ceil(layout.lineAt(0).naturalTextWidth());
}

double PreeditCaretX(const Preedit &preedit, const QFont &font)
{
    if (preedit.IsEmpty())
        return 0;
    QTextLayout layout(preedit.text, font);
    LayOut(layout, preedit);
    const int at = preedit.cursor >= 0 ? preedit.cursor : static_cast<int>(preedit.text.size());
    return layout.lineAt(0).cursorToX(at);
}

void PaintPreedit(QPainter &painter,
                  const TextViewScene &scene,
                  const Preedit &preedit,
                  const QFont &font)
{
    if (!scene.caret || preedit.IsEmpty())
        return;
    QTextLayout layout(preedit.text, font);
    LayOut(layout, preedit);
    const QTextLine line = layout.lineAt(0);
    const double left = scene.caret->left();
    const double top = scene.caret->top();
    painter.fillRect(QRectF(left, top, scene.preeditWidth, scene.rowHeight), scene.back);
    painter.setPen(scene.fore);
    // On the rows' baseline.
    layout.draw(&painter, QPointF(left, top + scene.font.ascent - line.ascent()));
    if (preedit.cursor >= 0)
        painter.fillRect(QRectF(left + line.cursorToX(preedit.cursor), top, 1, scene.rowHeight),
                         scene.fore);
}

} // namespace platform
