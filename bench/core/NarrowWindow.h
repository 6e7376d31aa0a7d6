// The document window as it opens: narrow, so most lines of a large file wrap. A monospaced
// font of 7.8 px a character, tab stops every eight, 300 px of text.
#pragma once

#include "core/CodePointAdvances.h"
#include "core/TextDocument.h"
#include "core/WrapLayout.h"

#include <memory>
#include <string>

namespace bench {

inline core::WrapMetrics NarrowWindow()
{
    core::WrapMetrics metrics;
    metrics.advances.fill(500); // 1/64 px
    metrics.tabInterval = 8 * 500;
    metrics.width = 300 * core::WrapMetrics::kUnitsPerPixel;
    return metrics;
}

// The same window in a proportional font: advances from 3 to 12 px, as a sans serif gives them.
inline core::WrapMetrics ProportionalNarrowWindow()
{
    core::WrapMetrics metrics = NarrowWindow();
    for (std::size_t c = 0; c < metrics.advances.size(); ++c)
        metrics.advances[c] = static_cast<std::int32_t>(256 + (c * 37) % 512);
    metrics.advances['i'] = metrics.advances['l'] = 200;
    metrics.advances['m'] = metrics.advances['W'] = 700;
    return metrics;
}

// The monospaced font past ASCII as the view finds it with its fallbacks: the letters of
// alphabets a column wide, East Asian wide characters and emoji in a fallback font 13 px wide,
// combining marks and joiners of no width and drawn by shaping.
class MonospacedCodePoints final : public core::CodePointAdvances
{
protected:
    void Measure(char32_t first, Page &page) const override
    {
        for (std::size_t i = 0; i < kPageSize; ++i) {
            const char32_t c = first + static_cast<char32_t>(i);
            const bool marks
                = (c >= 0x300 && c < 0x370) || c == 0x200D || (c >= 0x1F3FB && c <= 0x1F3FF);
            page[i].advance = marks         ? 0
                              : c >= 0x2E80 ? 13 * core::WrapMetrics::kUnitsPerPixel
                                            : 500;
            page[i].flags = marks ? kShaped : 0;
        }
    }
};

// The window of a UTF-8 document in the monospaced font: 255 px of text, most lines of 48
// bytes of mixed text wrap once.
inline core::WrapMetrics Utf8NarrowWindow()
{
    core::WrapMetrics metrics = NarrowWindow();
    metrics.width = 255 * core::WrapMetrics::kUnitsPerPixel;
    metrics.codePoints = std::make_shared<const MonospacedCodePoints>();
    return metrics;
}

// A document with its layout following every edit, as the view keeps them.
struct LaidOutDocument
{
    explicit LaidOutDocument(const core::WrapMetrics &metrics = NarrowWindow())
    {
        document.SetEditHandler([this](const core::TextEdit &edit) { layout.OnEdit(edit); });
        layout.SetMetrics(metrics);
    }
    void Open(std::string &&text)
    {
        document.Load(std::move(text));
        layout.WrapAll();
    }
    core::TextDocument document;
    core::WrapLayout layout{document};
};

} // namespace bench
