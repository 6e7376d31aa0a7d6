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

// A document with its layout following every edit, as the view keeps them.
struct LaidOutDocument
{
    LaidOutDocument()
    {
        document.SetEditHandler([this](const core::TextEdit &edit) { layout.OnEdit(edit); });
        layout.SetMetrics(NarrowWindow());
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
