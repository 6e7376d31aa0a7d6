// The font's own glyphs come from its raw font in one call per page; the characters it lacks are
// laid out by Qt in one line per page, so each one gets the fallback font Qt itself would draw it
// in, at Qt's advance.
#include "platform/FontCodePoints.h"

#include "core/WrapLayout.h"

#include <QGlyphRun>
#include <QTextLayout>
#include <cmath>
#include <vector>

namespace platform {

namespace {

bool IsControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

bool InRange(char32_t c, char32_t first, char32_t last)
{
    return c >= first && c <= last;
}

std::int32_t Units(double pixels)
{
    return static_cast<std::int32_t>(std::lround(pixels * core::WrapMetrics::kUnitsPerPixel));
}

QString StringOf(char32_t codePoint)
{
    return QString::fromUcs4(&codePoint, 1);
}

} // namespace

FontCodePoints::FontCodePoints(const QFont &font, double box)
    : m_font(font)
    , m_box(box)
{
    m_fonts[0] = QRawFont::fromFont(font);
}

bool FontCodePoints::NeedsShaping(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    case QChar::Other_Format: // joiners, direction marks; the soft hyphen shows as a glyph
        return c != 0xAD;
    default:
        break;
    }
    switch (QChar::direction(c)) {
    case QChar::DirR:
    case QChar::DirAL:
        return true;
    default:
        break;
    }
    // Emoji modifiers and flags (pairs of regional indicators) join their neighbours.
    if (InRange(c, 0x1F3FB, 0x1F3FF) || InRange(c, 0x1F1E6, 0x1F1FF))
        return true;
    // Conjoining Hangul jamo make syllables.
    if (InRange(c, 0x1100, 0x11FF) || InRange(c, 0xA960, 0xA97F) || InRange(c, 0xD7B0, 0xD7FF))
        return true;
    switch (QChar::script(c)) {
    case QChar::Script_Common:
    case QChar::Script_Latin:
    case QChar::Script_Greek:
    case QChar::Script_Cyrillic:
    case QChar::Script_Armenian:
    case QChar::Script_Georgian:
    case QChar::Script_Cherokee:
    case QChar::Script_Ethiopic:
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Bopomofo:
    case QChar::Script_Hangul:
    case QChar::Script_Yi:
        return false;
    default:
        return true;
    }
}

std::uint16_t FontCodePoints::FontIndex(const QRawFont &font) const
{
    const std::size_t count = m_fontCount.load(std::memory_order_acquire);
    for (std::size_t i = 0; i < count; ++i) {
        if (m_fonts[i] == font)
            return static_cast<std::uint16_t>(i);
    }
    if (count == kMaxFonts)
        return kMaxFonts;
    m_fonts[count] = font;
    m_fontCount.store(count + 1, std::memory_order_release);
    return static_cast<std::uint16_t>(count);
}

void FontCodePoints::Measure(char32_t first, Page &page) const
{
    const QRawFont &own = m_fonts[0];
    const std::int32_t box = Units(m_box);
    std::vector<std::size_t> missing;
    for (std::size_t i = 0; i < kPageSize; ++i) {
        const char32_t c = first + static_cast<char32_t>(i);
        Entry &entry = page[i];
        if (NeedsShaping(c))
            entry.flags |= kShaped;
        if (IsControl(c)) {
            entry.advance = 2 * box;
            entry.flags |= kShowsCode;
            continue;
        }
        if ((c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) {
            entry.advance = box;
            continue;
        }
        const QList<quint32> glyphs = own.glyphIndexesForString(StringOf(c));
        if (glyphs.size() != 1 || glyphs[0] == 0) {
            missing.push_back(i);
            continue;
        }
        entry.glyph = glyphs[0];
        entry.advance = Units(own.advancesForGlyphIndexes(glyphs).value(0).x());
    }
    if (missing.empty())
        return;
    // One line of the missing characters, each after a space so that none joins another.
    QString text;
    std::vector<int> at;
    for (const std::size_t i : missing) {
        text += QLatin1Char(' ');
        at.push_back(static_cast<int>(text.size()));
        text += StringOf(first + static_cast<char32_t>(i));
    }
    QTextLayout layout(text, m_font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (std::size_t k = 0; k < missing.size(); ++k) {
        Entry &entry = page[missing[k]];
        const int length = first + missing[k] > 0xFFFF ? 2 : 1;
        const QList<QGlyphRun> runs = layout.glyphRuns(at[k], length);
        entry.advance = box;
        if (runs.isEmpty() || runs[0].glyphIndexes().isEmpty() || runs[0].glyphIndexes()[0] == 0)
            continue;
        const QRawFont font = runs[0].rawFont();
        const QList<quint32> glyphs = runs[0].glyphIndexes();
        double advance = 0;
        for (const QGlyphRun &run : runs) {
            for (const QPointF &step : run.rawFont().advancesForGlyphIndexes(run.glyphIndexes()))
                advance += step.x();
        }
        entry.advance = Units(advance);
        const std::uint16_t index = FontIndex(font);
        // Several glyphs, or too many fonts to keep: Qt draws it.
        if (runs.size() != 1 || glyphs.size() != 1 || index == kMaxFonts) {
            entry.flags |= kShaped;
            continue;
        }
        const QList<quint32> glyph{glyphs[0]};
        entry.glyph = glyph[0];
        entry.font = index;
    }
}

} // namespace platform
