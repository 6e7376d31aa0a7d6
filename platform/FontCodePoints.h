// The characters past ASCII of a font, as the view measures and draws them: each code point's
// glyph in the font or, where the font has none, in the fallback font Qt's font merging picks,
// with its advance; measured a page of 256 at a time, the first time one of them is needed.
#pragma once

#include "core/CodePointAdvances.h"

#include <QFont>
#include <QRawFont>
#include <array>
#include <atomic>

namespace platform {

class FontCodePoints final : public core::CodePointAdvances
{
public:
    // box: the advance of a character drawn as a box (one the fonts lack).
    FontCodePoints(const QFont &font, double box);

    // The font of an entry: 0 is the font itself, the others fallbacks met so far.
    const QRawFont &Font(std::uint16_t index) const { return m_fonts[index]; }

    // True for a character that only Qt's shaping shows right: a combining mark, a
    // right-to-left letter, a letter of a script whose glyphs join or reorder, a joiner, an
    // emoji modifier. A row that holds one is drawn by Qt's text layout.
    static bool NeedsShaping(char32_t codePoint);

protected:
    void Measure(char32_t first, Page &page) const override;

private:
    static constexpr std::size_t kMaxFonts = 64;
    std::uint16_t FontIndex(const QRawFont &font) const;

    QFont m_font;
    double m_box;
    // Filled in order while measuring (under the base's lock); a slot is written before the
    // count that shows it.
    mutable std::array<QRawFont, kMaxFonts> m_fonts;
    mutable std::atomic<std::size_t> m_fontCount{1};
};

} // namespace platform
