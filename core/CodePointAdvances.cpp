// A page is measured once even when several threads meet it at once, and published only when
// complete (LazyPages).
#include "core/CodePointAdvances.h"

#include "core/UnicodeText.h"

namespace core {

const CodePointAdvances::Page &CodePointAdvances::Fill(std::size_t index) const
{
    return m_pages.Get(index, [this, index](Page &page) {
        const auto first = static_cast<char32_t>(index * kPageSize);
        Measure(first, page);
        for (std::size_t i = 0; i < kPageSize; ++i) {
            if (CharacterColumns(first + static_cast<char32_t>(i)) == 2)
                page[i].flags |= kWide;
        }
    });
}

} // namespace core
