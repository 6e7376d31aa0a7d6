// The document window as it opens: narrow, so most lines of a large file wrap. A monospaced
// font of 7.8 px a character, tab stops every eight, 300 px of text.
#pragma once

#include "core/TextDocument.h"
#include "core/WrapLayout.h"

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
